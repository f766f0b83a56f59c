package lspimpl

import "context"

type Server struct {
	conn
	*cache[int]
}

type conn struct{}

type cache[T any] struct{ v T }

func notImplemented(name string) error { return nil }

// Reached through s: methods of embedded types implement as well.
func (c conn) ping(ctx context.Context) error { return nil }

func (c *cache[T]) hover(x int) error { return nil }

// Exported methods of other types are not the stubs' own.
func (c conn) Exit() error { return nil }

func (c *cache[T]) Wait() error { return nil }
