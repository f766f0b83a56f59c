package lspimpl

import "example.com/langserver/internal/lsp/protocol"

type Server struct{}

func notImplemented(name string) error { return nil }

func (s *Server) Initialize(p *protocol.InitializeParams) (*protocol.InitializeResult, error) {
	return nil, nil
}

func (s *Server) Error() string { return "" }
