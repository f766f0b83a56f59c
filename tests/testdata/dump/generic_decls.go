// Type parameter lists on declarations, and the scopes of their names.
package generic

import "sync/atomic"

func First[T any](xs []T) T { return xs[0] }

func Map[S ~[]E, E any, R any](s S, f func(E) R) []R {
	out := make([]R, 0, len(s))
	for _, v := range s {
		out = append(out, f(v))
	}
	return out
}

func Sum[T ~int | ~int64 | ~float64,](xs ...T) (total T) {
	var zero T
	total = zero
	return
}

func Grouped[K, V comparable, _ any, W interface{ ~[]K; Len() int }]() {}

func Pointer[P *T, T any](p P) {}

func Self[T interface{ Less(T) bool }](a, b T) bool { return a.Less(b) }

type List[T any] struct {
	next  *List[T]
	value T
}

type Pair[K comparable, V any] struct {
	Key K
	Val V
}

type Tree[T interface{ Less(T) bool }] struct{ Left, Right *Tree[T] }

type Alias[T any] = List[T]

type Number interface {
	~int | ~int8 | ~int16 | ~int32 | ~int64 | ~float32 | ~float64
}

type Ordered interface {
	Number | ~string
}

type (
	Node[T any] struct{ v T }
	Edge        Node[int]
	Weight      T
	Graph[N Node[E], E any] map[N][]E
)

type File struct{}

type Holder struct {
	ptr atomic.Pointer[File]
	List[int]
	*Pair[string, int]
	atomic.Value
	atomic.Pointer[Holder]
}

func (l *List[T]) Push(v T) *List[T] { return &List[T]{next: l, value: v} }

func (p Pair[_, V]) Val2() V { return p.Val }

func (p *Pair[K, V]) Swap() Pair[K, V] { var k K; return Pair[K, V]{p.Key, p.Val} }

func (Pair[K, V]) Unnamed(k K) {}

func (t *Tree[T]) Walk(f func(T)) {
	if t == nil {
		return
	}
	t.Left.Walk(f)
}

func Local() {
	type Inner[T any] struct{ v T }
	var x Inner[int]
	_ = x
	type (
		A[P any] []P
		B A[int]
	)
}
