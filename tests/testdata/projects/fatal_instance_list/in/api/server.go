package protocol

import "context"

type Server interface {
	Hover(context.Context) (*Pair[string, int], error)
}

type Pair[K comparable, V any] struct{}
