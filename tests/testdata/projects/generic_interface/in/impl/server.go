package lspimpl

import "context"

type Server struct{}

func notImplemented(name string) error { return nil }

func (s *Server) rename(ctx context.Context, params *[]int) error { return nil }
