package lspimpl

import "context"

var _ context.Context

func (s *Server) closeReferences(x pkg.Item) {}

func (s *Server) lensOpenDid(_ float64, _ []Position, params any) {}

