package kvimpl

import (
	"context"
	"encoding/json"

	"example.com/forms/api"
)

var _ context.Context
var _ json.RawMessage
var _ protocol.S

type Server struct{}



func notImplemented(name string) error { return nil }



var _ protocol.Server = (*Server)(nil)
