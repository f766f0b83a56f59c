package protocol

import "context"

type Server interface {
	Initialize(context.Context, *InitializeParams) (*InitializeResult, error)
	Shutdown(context.Context) error
}

// Nope is an interface without methods.
type Nope interface{}
