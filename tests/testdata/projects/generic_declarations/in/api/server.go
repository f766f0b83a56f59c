package protocol

import "context"

// Server uses plain types only; generic declarations surround it.
type Server interface {
	Hover(ctx context.Context, params *HoverParams) (*Hover, error)
	Rename(context.Context, *RenameParams) error
	Shutdown(context.Context) error
}

type List[T any] struct {
	next *List[T]
	val  T
}

func (l *List[T]) Push(v T) *List[T] { return &List[T]{next: l, val: v} }

type Number interface {
	~int | ~int64 | ~float64
}

type (
	Pair[K comparable, V any] struct {
		Key K
		Val V
	}
	Hover struct{ Contents []Pair[string, int] }
)

type HoverParams [N]int

type RenameParams[P *Hover] struct{}

const N = 2

func Map[S ~[]E, E any, R any](s S, f func(E) R) []R {
	out := make([]R, 0, len(s))
	for _, v := range s {
		out = append(out, f(v))
	}
	return out
}
