package protocol

type Server interface {
	Initialize(p *InitializeParams) (*InitializeResult, error)
	error
	Exit() error
}

type InitializeParams struct{}

type InitializeResult struct{}
