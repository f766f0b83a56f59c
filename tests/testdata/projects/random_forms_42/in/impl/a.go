package lspimpl

import (
	"context"
	"encoding/json"

	"example.com/forms/api"
)

var _ context.Context
var _ json.RawMessage
var _ protocol.S

func (srv *Server) open(s protocol.P, q1 protocol.S) (float64, uintptr, error) { panic("x") }

func (srv *Server) references(*uintptr) {}
