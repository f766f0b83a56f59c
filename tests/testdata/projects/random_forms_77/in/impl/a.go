package lspimpl

import (
	"context"
	"encoding/json"

	"example.com/forms/api"
)

var _ context.Context
var _ json.RawMessage
var _ protocol.S

func (srv *Server) highlightHelp(v0 bool, v1 byte, v2 protocol.P, v3 protocol.P, v4 protocol.P) any { panic("x") }

func (srv *Server) rename(v0 []struct{ B, C func(protocol.S, string) protocol.Arr; A protocol.Fn `json:"a"` }) (r0 struct{ A bool }) { panic("x") }
