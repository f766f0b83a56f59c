package protocol

import (
	"context"
	jsonx "encoding/json"
)

const N = 4

type Server interface {
	Base
	error
	OpenCode() (struct{ Long error `json:"long"` }, context.Context)
	Implementation(p0_0, p0_1, p0_2 []Al, p1_0 *map[Arr]struct{ Long rune }) (r0 interface{})
	Hover(p0_0, p0_1, p0_2 Str, p1_0, p1_1 [2*N]complex128)
	CallHelp()
}

type Base interface {
	SignatureType(p0_0 K, p1_0 struct{ B, C complex128; A *map[S]float64 }, p2_0, p2_1, p2_2 **func(p0 byte, p1 context.Context)) (G[*Al], any)
	Save()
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

