// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {
	// Text does things.
	Text(Über context.Context, x, _1 Position, params []uint32, n3, params3, Über3 interface {
		M(x int) error
	}) (_, Über0 Position, a, params1 context.Context)
	// text does things.
	text(x TextEdit) (***protocol.Foo)
}

type Position struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Location struct {
	A string `json:"a"`
	B map[string]interface{}
}
