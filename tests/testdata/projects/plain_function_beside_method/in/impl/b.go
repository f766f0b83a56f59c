package lspimpl

import "context"

func (s *Server) ping(c context.Context) error { return nil }

func wait[T any](d T) error { return nil }
