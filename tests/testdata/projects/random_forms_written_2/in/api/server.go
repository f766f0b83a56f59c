package protocol

import (
	"context"
	jsonx "encoding/json"
)

const N = 4

type Server interface {
	Hover(((G[K])), <-chan jsonx.RawMessage)
	Did(chan<- uintptr, (**jsonx.RawMessage), struct{ Long interface{ Get(x int) error } })
	CompletionType(p0_0 (Arr), rest ...interface{ M(x (map[rune]complex128)) error }) []map[bool]G[int]
	ChangeHighlight((Named), Fn, *rune) (interface{}, any)
	ResolveChange(p0_0 jsonx.RawMessage, p1_0, p1_1 float64, p2_0 [][]bool) (func() (G[float64], func(Named, uintptr) bool))
	TextSignature(p0_0, p0_1 [N]complex128, p1_0 [][(N - 1) * 2][]M) (r0 func([][]Named), r1 error)
	Call() (float64, rune)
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

