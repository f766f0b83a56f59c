package protocol

import (
	"context"
	jsonx "encoding/json"
)

const N = 4

type Server interface {
	DidColor(p0_0, p0_1 chan func(p0 K) interface{ N(x bool) error; M(x string) error }, p1_0 [N]uintptr)
	WillResolve(func(func(p0 uintptr, p1 []error), *Named))
	Formatting(p0_0 context.Context, p1_0 rune, rest ...rune) (r0 float64, r1 [N]byte)
	CompletionSelection(p0_0, p0_1, p0_2 [2*N]map[bool](K), p1_0, p1_1 string, rest ...struct{ Long (string) })
	Document() func(p0 (struct{}), p1 Named) (context.Context, Kk)
	ColorHover(p0_0, p0_1, p0_2 error) (Named, *K)
	CompletionWill(p0_0 struct{ Long map[Arr](int) `json:"long"`; B, C [2]func(context.Context) (any, complex128) }, p1_0 []int, p2_0, p2_1 P) (context.Context, K, interface{})
	Base
}

type Base interface {
	LinkDefinition([]float64, ...int) (any, byte, struct{ A func(p0 func()) (Fn, *S) })
	Lens(p0_0, p0_1 [len("abc")]S, p1_0, p1_1, p1_2 func(p0 []map[bool]error) context.Context) error
}

type S struct {
	A int
	B string `json:"b"`
}
type K int
type Al = [2]S
type P *S
type Named interface{ Do() }
type G[T comparable] struct{ V T }

var _ context.Context
var _ jsonx.RawMessage

