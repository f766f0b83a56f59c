package protocol

import (
	"context"
	jsonx "encoding/json"
)

const N = 4

type Server interface {
	error
	Open(P, S) (float64, uintptr, error)
	Base
	References(p0_0 *uintptr)
	Color(p0_0, p0_1 (uintptr), p1_0, p1_1 []struct{}, p2_0 rune) (error)
	Call(p0_0 (string), p1_0 map[int][N]map[string]context.Context, p2_0, p2_1, p2_2 struct{ B, C bool; Long P `json:"long"` }, rest ...map[*[N + 1]byte]map[(string)]*Kk) (error)
	HoverRange(p0_0 (int)) (G[[2*N]*P], interface{ Get(x M) error; M(x map[(int)]map[string]float64) error }, interface{})
}

type Base interface {
	ColorRange(p0_0, p0_1, p0_2 jsonx.RawMessage, p1_0, p1_1 func() P) (map[K]([]complex128), any)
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

