package protocol

import "context"

type Server interface {
	Initialize(context.Context, *InitializeParams) (*InitializeResult, error)
	Hover(context.Context, *HoverParams) (*Hover, error)
	Rename(context.Context, *RenameParams) (*WorkspaceEdit, error)
	Shutdown(context.Context) error
}
