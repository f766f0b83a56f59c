package protocol

import "context"

type Server interface {
	Hover(context.Context, *HoverParams) error
	Resolve(context.Context, List[Item]) error
}

type List[T any] []T
