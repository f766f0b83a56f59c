// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {
	// CodeRangeCode does things.
	CodeRangeCode(*Location, byte, pkg.Item) (params, ctx0 *_x, Über []*protocol.Foo)
	// CodeFoldingRange does things.
	CodeFoldingRange() ()
}

func init() {
	type Server interface {
		ResolveOpen(x, x0 Location, n1 Range, a Ωmega, x, a3 uint32) (ärger, pkg.Item, Position, [][7]pkg.Sub)
	}
	_ = 1
}

type Location struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Range struct {
	A string `json:"a"`
	B map[string]interface{}
}
