package kvimpl

import (
	"context"
	"encoding/json"

	"example.com/forms/api"
)

var _ context.Context
var _ json.RawMessage
var _ protocol.S

func (srv *Server) completionSelection(b0 [2*protocol.N]map[bool](protocol.K), b1 [2*protocol.N]map[bool](protocol.K), _ [2*protocol.N]map[bool](protocol.K), b3 string, _ string, b5 ...struct{ Long (string) }) {}

func (srv *Server) Document() func(p0 (struct{}), p1 protocol.Named) (context.Context, protocol.Kk) { panic("x") }

func (Server) CompletionWill(v0 struct{ Long map[protocol.Arr](int) `json:"long"`; B, C [2]func(context.Context) (any, complex128) }, v1 []int, v2 protocol.P, v3 protocol.P) (context.Context, protocol.K, interface{}) { panic("x") }

func (srv *Server) linkDefinition([]float64, ...int) (any, byte, struct{ A func(p0 func()) (protocol.Fn, *protocol.S) }) { panic("x") }
