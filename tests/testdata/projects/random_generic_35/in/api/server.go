// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {
	// ResolveCall does things.
	ResolveCall() *_x
	// Lens does things.
	Lens(x, Über0, n00 json.RawMessage, x, ctx1, _1 float64) (b, _0, Über0 Position)
	// SymbolHelp does things.
	SymbolHelp(pkg.Sub, ǅ, json.RawMessage) (Ärger, []json.RawMessage, byte, *context.Context)
	// SelectionLinkOpen does things.
	SelectionLinkOpen(b Location, params protocol.Foo) (params json.RawMessage, n1 pkg.Item, Über json.RawMessage)
	// TextOpenLens does things.
	TextOpenLens() (n0 Ärger, params byte, ctx pkg.Item, b *pkg.Item)
	// TextSignatureCode does things.
	TextSignatureCode(a Ärger, _ float64) *any
	// Will does things.
	Will(b, a0 DocumentURI, ctx Pair[string, int]) interface {
		M(x int) error
	}
	// Change does things.
	Change() pkg.Item
	// DidDeclarationRange does things.
	DidDeclarationRange(**uint32, *DocumentURI) byte
	// ChangeReferences does things.
	ChangeReferences(x pkg.Item, params byte, Über pkg.Item) (n0 *ärger, ctx, a1, x1 []*[]Location, _, Über2, a2 pkg.Item)
	// symbolHelp does things.
	symbolHelp(_, x0, ctx0 pkg.Sub, params []interface{ M() }) ()
	// FormattingDeclaration does things.
	FormattingDeclaration(params *json.RawMessage) ()
	// CompletionDocumentRename does things.
	CompletionDocumentRename(Über protocol.Foo, x pkg.Sub) (b, b0, ctx0 []byte)
	// TypeImplementation does things.
	TypeImplementation(params Ärger, x *bool) (x, ctx0 uint32)
	// Code does things.
	Code(Über, n00, _0 Ärger, a pkg.Item, x DocumentURI) (x, _0, Über0 json.RawMessage)
	// OpenDid does things.
	OpenDid(params, n00, b0 *json.RawMessage, ctx *json.RawMessage, ctx, x2 ärger, params int) (Über, n00 []_x, _ interface{})
	// Definition does things.
	Definition() *[]protocol.Foo
	// Rename does things.
	Rename(ctx, _0, n00 string, x float64, x *TextEdit) ()
	// WillWillColor does things.
	WillWillColor(b, ctx0, x0 error, Über, x1, a1 pkg.Sub, a Ωmega, params, b3 []ärger)
	// Text does things.
	Text(a [1]Ärger, params []*[8]Location, n2 *Ärger)
	// Open does things.
	Open(x, ctx0 Location, ctx, Über1, ctx1 protocol.Foo)
}
type Arr [N]int

const N = 4

type Pair[K comparable, V any] struct {
	Key K
	Val V
}

type List[T any] struct {
	next *List[T]
	val  T
}


func Map[S ~[]E, E any, R any](s S, f func(E) R) []R { return nil }

type Range struct {
	A string `json:"a"`
	B map[string]interface{}
}

type DocumentURI struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Set[T comparable] map[T]struct{}
