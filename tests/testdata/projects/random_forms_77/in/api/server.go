package protocol

import (
	"context"
	jsonx "encoding/json"
)

const N = 4

type Server interface {
	HighlightHelp(p0_0 bool, p1_0 byte, p2_0, p2_1, p2_2 P) any
	Formatting(chan<- interface{ N(x G[complex128]) error }, struct{ Long bool `json:"long"` })
	Base
	Rename(p0_0 []struct{ B, C func(S, string) Arr; A Fn `json:"a"` }) (r0 struct{ A bool })
}

type Base interface {
	HelpImplementation(p0_0, p0_1, p0_2 interface{ Get(x G[rune]) error; M(x Kk) error })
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

