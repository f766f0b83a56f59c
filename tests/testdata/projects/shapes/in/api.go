package protocol

import "context"

type Server interface {
	Shutdown(context.Context) error
	Exit(context.Context)
	Initialize(ctx context.Context, params *InitializeParams) (*InitializeResult, error)
	Triple(context.Context) (a, b int, c []Location)
	Three(context.Context) (int, string, error)
	Nothing()
	Definition(context.Context, *DefinitionParams) ([]Location, error)
	Any([4]byte, []interface{ M() }) (interface{}, error)
	lower(x int) *int
	Single(context.Context) (*Hover)
}
