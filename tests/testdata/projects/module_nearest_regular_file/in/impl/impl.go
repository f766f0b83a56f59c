package lspimpl

import "context"

type Server struct{}

func notImplemented(name string) error { return nil }

func (s *Server) initialize(ctx context.Context, params *proto.InitializeParams) (*proto.InitializeResult, error) {
	return nil, nil
}
