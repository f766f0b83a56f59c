package lspimpl

import "context"

type Server struct{}

func notImplemented(name string) error { return nil }

func (s *Server) initialize(ctx context.Context, params *protocol.InitializeParams) (*protocol.InitializeResult, error) {
	return nil, nil
}
