package lspimpl

import (
	"context"
	"encoding/json"

	"example.com/forms/api"
)

var _ context.Context
var _ json.RawMessage
var _ protocol.S

func (srv *Server) signatureType(s protocol.K, q1 struct{ B, C complex128; A *map[protocol.S]float64 }, q2 **func(p0 byte, p1 context.Context), q3 **func(p0 byte, p1 context.Context), q4 **func(p0 byte, p1 context.Context)) (protocol.G[*protocol.Al], any) { panic("x") }

func (srv *Server) save() {}
