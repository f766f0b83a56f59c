package protocol

import "context"

// Server is the protocol's server side.
type Server interface {
	Initialize(ctx context.Context, params *InitializeParams) (*InitializeResult, error)
	Hover(context.Context, *HoverParams) (*Hover, error)
	Shutdown(context.Context) error
}

type InitializeParams struct{}
