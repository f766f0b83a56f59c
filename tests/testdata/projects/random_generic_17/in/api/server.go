// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type (
	Tree[T interface{ Less(T) bool }] struct{ l, r *Tree[T] }
	Leaf Tree[T]
)

type Server = interface {
	// ActionImplementationCode does things.
	ActionImplementationCode(Über uint32) (b Position, a, ctx1 Ωmega)
	// Will does things.
	Will(ctx, params0 _x, params bool)
	// ResolveRenameRange does things.
	ResolveRenameRange(a uint32, n1 []pkg.Item) Ärger
	// SymbolRange does things.
	SymbolRange([]_x, []interface {
		M(x int) error
	}, _x) protocol.Foo
	// CompletionCloseImplementation does things.
	CompletionCloseImplementation(params pkg.Sub, a json.RawMessage) (ctx, params0, _0 pkg.Item, x Pair[string, int])
	// will does things.
	will(a Ärger, ctx, Über1, Über1 []Ωmega) Ärger
	// ImplementationImplementationColor does things.
	ImplementationImplementationColor(_ *[1]any, b [][9]Location) _x
	// Signature does things.
	Signature(*string) error
	// SymbolDidHover does things.
	SymbolDidHover(a, a0 int, _ []Position, n2, a2 _x, a Position) (params pkg.Item, b, x1 byte, Über []Position, ctx, x3, b3 json.RawMessage)
	// CallRangeDeclaration does things.
	CallRangeDeclaration(ctx, ctx0, ctx0 ärger, x, n11 Position)
	// CloseCodeColor does things.
	CloseCodeColor(n0 TextEdit) (bool, interface{})
	// SelectionSignatureText does things.
	SelectionSignatureText(n0 []**pkg.Sub, Über []*interface{ M() }) byte
	// DocumentFoldingLink does things.
	DocumentFoldingLink(ctx, n00, b0 protocol.Foo) (TextEdit, byte, [][]float64, context.Context)
	// Call does things.
	Call(a error)
	// LinkTextRange does things.
	LinkTextRange(n0, x0 pkg.Sub, n1 DocumentURI) []json.RawMessage
	// Implementation does things.
	Implementation(int) []TextEdit
	// TypeX does things.
	TypeX(pkg.Sub) ()
	// Rename does things.
	Rename([]pkg.Sub, json.RawMessage) json.RawMessage
	// symbolDidHover does things.
	symbolDidHover(b, ctx0 **ǅ, ctx, params1 pkg.Item, a, b2 []*byte, x _x) (x TextEdit, x Location)
	// FormattingImplementationImplementation does things.
	FormattingImplementationImplementation(b, a0, _0 error) pkg.Sub
	// Rename does things.
	Rename(*int) float64
	// SignatureChange does things.
	SignatureChange() ()
	// ReferencesColorRename does things.
	ReferencesColorRename() Ärger
}

type Arr [N]int

const N = 4

type Number interface {
	~int | ~int64 | ~float64
}

type Position struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Opt[T any] = Pair[T, bool]

type Location struct {
	A string `json:"a"`
	B map[string]interface{}
}

func (p Pair[_, V]) Value() V { return p.Val }
