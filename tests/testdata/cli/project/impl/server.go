package lspimpl

import "context"

type Server struct{}

func notImplemented(name string) error { return nil }

func (s *Server) shutdown(ctx context.Context) error { return nil }
