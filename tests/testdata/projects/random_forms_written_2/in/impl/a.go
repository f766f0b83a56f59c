package ünïimpl

import (
	"context"
	"encoding/json"

	"example.com/forms/api"
)

var _ context.Context
var _ json.RawMessage
var _ protocol.S

func hover(_ ((protocol.G[protocol.K])), _ <-chan json.RawMessage) {}

func (srv *Server) hover(((protocol.G[protocol.K])), <-chan json.RawMessage) {}

func completionType(x0 (protocol.Arr), x1 ...interface{ M(x (map[rune]complex128)) error }) []map[bool]protocol.G[int] { panic("x") }

func (srv *Server) ResolveChange(x0 json.RawMessage, x1 float64, x2 float64, x3 [][]bool) (func() (protocol.G[float64], func(protocol.Named, uintptr) bool)) { panic("x") }

func call() (float64, rune) { panic("x") }

func (srv *Server) call() (float64, rune) { panic("x") }
