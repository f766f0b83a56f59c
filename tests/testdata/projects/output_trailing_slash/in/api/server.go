package protocol

import "context"

type Server interface {
	Hover(context.Context, *HoverParams) (*Hover, error)
	Exit(context.Context) error
	Rename(context.Context, *RenameParams) (*WorkspaceEdit, error)
	Format(context.Context, *FormattingParams, string, bool) ([]TextEdit, error)
	Open(context.Context, string) error
	Close(context.Context, string, int) error
}
