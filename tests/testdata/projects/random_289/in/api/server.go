// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {
	// ÜberColor does things.
	ÜberColor(n0, x0 Range) error
	// ÜberColor does things.
	ÜberColor(*int) (a, x0 []*Ωmega)
	// DeclarationFormatting does things.
	DeclarationFormatting(*context.Context, uint32) (uint32, ***interface{}, bool)
	// ÜberHighlight does things.
	ÜberHighlight(pkg.Item)
	// CallChange does things.
	CallChange() (pkg.Sub)
	// Change does things.
	Change(Location, Location) (Über, a0 pkg.Item, ctx context.Context)
	// ÜberColor does things.
	ÜberColor(Über pkg.Item, params ǅ) (Position, Ärger)
	// ÜberColor does things.
	ÜberColor(params byte, x, Über1 *protocol.Foo)
	// TypeX does things.
	TypeX(b, a0, x0 json.RawMessage, x, _1, ctx1 []DocumentURI, n2 Location, params DocumentURI) (json.RawMessage)
	// Will does things.
	Will(b, params0, Über0 *TextEdit) Ärger
	// Completion does things.
	Completion(_x, Range, pkg.Item) uint32
}

type DocumentURI struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Position struct {
	A string `json:"a"`
	B map[string]interface{}
}
