package kvimpl

import "context"

type Server struct{}

func notImplemented(name string) error { return nil }

func (s *Server) ping(ctx context.Context) error { return nil }

func (s *Server) Exit() error { return nil }
