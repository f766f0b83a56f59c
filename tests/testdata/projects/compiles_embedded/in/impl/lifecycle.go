package lspimpl

import (
	"context"

	"example.com/embedded/api"
)

type Service struct{}

var _ api.Service = (*Service)(nil)

func notImplemented(name string) error { return nil }

// Forwarding without results, with a variadic, with every naming style.
func (s *Service) stop() {}

func (s *Service) read(_ []byte) (int, error) { return 0, nil }

func (s *Service) open(s2 context.Context, arg0 string, arg2 ...int) (*api.File, error) { return nil, nil }

func (x *Service) start(context.Context) error { return nil }
