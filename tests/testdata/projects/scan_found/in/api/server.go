package protocol

import "context"

type Server interface {
	Initialize(ctx context.Context, params *InitializeParams) (*InitializeResult, error)
	Shutdown(ctx context.Context) error
	Exit() error
	Rename(ctx context.Context, a, b string) error
	Blank(ctx context.Context, x int) error
	Missing(ctx context.Context) error
	Plain(x int) error
	Other() error
	Exported() error
	Value() error
}
