package api

// Results whose types are written in parentheses. Their zero values are
// composite literals, which cannot have a parenthesised type.
type Server interface {
	Array() (([2]int), error)
	Twice() ((([N]string)), error)
	Struct() ((struct{ A int }), error)
	Named() ((S), error)
	Instance() ((G[int]), error)
	Doubled(x [- -N]int) error
}

const N = 3

type S struct{ A int }

type G[T any] struct{ V T }
