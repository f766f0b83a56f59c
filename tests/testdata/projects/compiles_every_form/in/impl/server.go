package lspimpl

import (
	"context"
	"errors"

	"example.com/forms/api"
)

type Server struct{}

var _ protocol.Server = (*Server)(nil)

func notImplemented(name string) error { return errors.New(name + " is not implemented") }

func (s *Server) rename(ctx context.Context, from, to string) error { return nil }

func (s *Server) split(str string) (string, string, error) { return str, "", nil }

func (s *Server) unnamed(context.Context, int) (int, error) { return 0, nil }

func (s *Server) variadic(format string, args ...interface{}) {}

func (s *Server) parens(_ int, s2 *protocol.Point, z []protocol.Kind) protocol.Kind { return 0 }
