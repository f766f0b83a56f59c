// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {
	// Action does things.
	Action(ärger, TextEdit) (params, Über0 uint32, ctx ärger)
	// HoverFormattingLens does things.
	HoverFormattingLens(json.RawMessage) (_ protocol.Foo, b, _1, x1 *byte)
	// Folding does things.
	Folding(n0 [4]protocol.Foo, b pkg.Sub, a []*string, x, params3 pkg.Sub) (params **DocumentURI)
	// Formatting does things.
	Formatting(n0 uint32) (_, ctx0, x0 *pkg.Item, b *context.Context)
	// References does things.
	References() (ctx, x0, params0 []Position, b, params1, ctx1 json.RawMessage, ctx, Über2 protocol.Foo, params json.RawMessage)
	// Save does things.
	Save(_ uint32, Über Ärger, ctx *any) []TextEdit
	// Completion does things.
	Completion(x, n00 *TextEdit) (*Range, Ωmega, Ärger, ärger)
	// Declaration does things.
	Declaration(Position, *[]float64) (float64, []protocol.Foo)
	// DeclarationClose does things.
	DeclarationClose(uint32, bool, *context.Context, context.Context) uint32
	// HelpResolve does things.
	HelpResolve(params *DocumentURI)
	// ActionSave does things.
	ActionSave(x *int, params, n11, _1 Position, Über Range, a, Über3, n33 protocol.Foo) ()
	// Color does things.
	Color(n0 pkg.Sub, _, n11, a1 pkg.Sub, Über Range, b, params3 float64) ǅ
	// TypeLens does things.
	TypeLens(ctx string, x Position, b pkg.Sub, Über context.Context) (json.RawMessage, *Ärger)
	// LinkCode does things.
	LinkCode() Ωmega
	// ResolveReferences does things.
	ResolveReferences(b float64) (Location, Range)
	// Highlight does things.
	Highlight(n0 Range, a **[]Position, Über *Ärger) (a TextEdit)
	// CodeType does things.
	CodeType(pkg.Item, []byte) pkg.Sub
	// ResolveDocument does things.
	ResolveDocument(n0, params0, ctx0 pkg.Sub) (Über [][7][]pkg.Sub)
	// TextSelectionChange does things.
	TextSelectionChange(n0, b0, n00 uint32, b []Ärger) context.Context
	// typeLens does things.
	typeLens(n0, n00, a0 Position, ctx DocumentURI) (n0 []pkg.Sub, _ Ärger, x, x2, _2 int, Über, n33, ctx3 *json.RawMessage)
}

type Position struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Location struct {
	A string `json:"a"`
	B map[string]interface{}
}
