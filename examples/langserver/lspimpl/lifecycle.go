package lspimpl

import (
	"context"
	"errors"

	"example.com/langserver/internal/lsp/protocol"
)

func (s *Server) initialize(ctx context.Context, params *protocol.InitializeParams) (*protocol.InitializeResult, error) {
	return &protocol.InitializeResult{
		Capabilities: protocol.ServerCapabilities{
			TextDocumentSync:   1, // full text on every change
			HoverProvider:      true,
			DefinitionProvider: true,
		},
		ServerInfo: &protocol.ServerInfo{Name: "langserver", Version: "0.1.0"},
	}, nil
}

func (s *Server) initialized(ctx context.Context, params *protocol.InitializedParams) error {
	return nil
}

func (s *Server) shutdown(ctx context.Context) error {
	s.mu.Lock()
	defer s.mu.Unlock()
	if s.shuttingDown {
		return errors.New("shutdown requested twice")
	}
	s.shuttingDown = true
	return nil
}
