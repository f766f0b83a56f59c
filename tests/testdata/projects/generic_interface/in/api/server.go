package protocol

import "context"

// The interface itself may have type parameters: they render as any other name.
type Server[T any, P interface{ ~[]T }] interface {
	Hover(context.Context, T) (P, error)
	Rename(ctx context.Context, params *[]T) error
}
