package kvimpl

import (
	"context"
	"encoding/json"

	"example.com/forms/api"
)

var _ context.Context
var _ json.RawMessage
var _ protocol.S

func completionSelection(x0 [2*protocol.N]map[bool](protocol.K), x1 [2*protocol.N]map[bool](protocol.K), x2 [2*protocol.N]map[bool](protocol.K), x3 string, x4 string, x5 ...struct{ Long (string) }) {}

func (srv *Server) colorHover(g0, g1, g2 error) (protocol.Named, *protocol.K) { panic("x") }
