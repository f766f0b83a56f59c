package lspimpl

import (
	"context"
	"io"
	"time"
)

type Server struct{}

func (s *Server) Ping(ctx context.Context) error { return nil }

func (s *Server) Pong(r io.Reader) (int, error) { return 0, nil }

func (s *Server) Wait(d time.Duration) error { return nil }

func (s *Server) Hover(x int) error { return nil }

func (s *Server) Exit() error { return nil }

func (s *Server) exit() error { return nil }
