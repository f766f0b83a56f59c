package lspimpl

import (
	"context"
	"io"
)

type Server[T any, U comparable] struct{}

func (s *Server[T, U]) Ping(ctx context.Context) error { return nil }

func (s Server[_, _]) Pong(r io.Reader) (int, error) { return 0, nil }

func (s (*Server[T, U])) Exit() error { return nil }
