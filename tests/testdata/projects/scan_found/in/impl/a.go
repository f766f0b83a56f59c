package lspimpl

import (
	"context"

	"example.com/langserver/internal/lsp/protocol"
)

type Server struct{}

func (s *Server) initialize(ctx context.Context, params *protocol.InitializeParams) (*protocol.InitializeResult, error) {
	return nil, nil
}

func (s *Server) rename(ctx context.Context, a, b string) error { return nil }

func (s *Server) blank(_ context.Context, x int) error { return nil }

func exit() error { return nil }

func (o *other) other() error { return nil }

type other struct{}

func Exported() error { return nil }

var value = 1

const missing = 2

type plain int
