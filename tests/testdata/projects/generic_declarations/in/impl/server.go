package lspimpl

import (
	"context"

	"example.com/langserver/internal/lsp/protocol"
)

type Server struct {
	docs cache[string, int]
}

func notImplemented(name string) error { return nil }

type cache[K comparable, V any] struct{ m map[K]V }

func (c *cache[K, V]) get(k K) (V, bool) { v, ok := c.m[k]; return v, ok }

func first[T any](xs []T) T { return xs[0] }

func (s *Server) hover(ctx context.Context, params *protocol.HoverParams) (*protocol.Hover, error) {
	_ = first[int]([]int{1})
	return nil, nil
}

// A function, with type parameters or without, implements nothing.
func shutdown[T any](ctx T) error { return nil }

// So does a method of a generic type.
func (c *cache[K, V]) rename(ctx context.Context, params *protocol.RenameParams) error { return nil }
