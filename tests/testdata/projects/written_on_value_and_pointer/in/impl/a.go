package lspimpl

import "io"

type Server struct{}

func notImplemented(name string) error { return nil }

// Written by hand: no stub, and io is not imported for it.
func (s Server) Pong(r io.Reader) (int, error) { return 0, nil }

// An implementation with too few names is not checked for a written method.
func (s *Server) pong(a, b, c int) error { return nil }

func (s *Server) hover(y int) error { return nil }
