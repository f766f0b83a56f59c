// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {
	// ReferencesTextSymbol does things.
	ReferencesTextSymbol(pkg.Item, protocol.Foo, json.RawMessage, interface {
		M(x int) error
	}) (TextEdit)
	// HelpActionChange does things.
	HelpActionChange() (a, a0 int, a, n11 Ωmega, params, b2, Über2 TextEdit, params Ärger)
	// Hover does things.
	Hover(x DocumentURI) (ctx, ctx0, ctx0 Range, a pkg.Item, a *TextEdit, b ǅ)
	// Help does things.
	Help(x any, ctx Range, Über interface{}, Über ***interface{ M() }) ǅ
	// Help does things.
	Help(Über Position) any
	// RangeX does things.
	RangeX(b, x0, params0 *protocol.Foo) ()
	// HoverRenameAction does things.
	HoverRenameAction(params, b0 uint32, ctx Ärger, x Ωmega) (protocol.Foo, *int)
	// help does things.
	help(_ error)
	// ReferencesText does things.
	ReferencesText(Location) uint32
	// Symbol does things.
	Symbol(x Ωmega) Location
	// FoldingHighlightDeclaration does things.
	FoldingHighlightDeclaration(_ DocumentURI, ctx, _1, _1 any) context.Context
	// CompletionColorSignature does things.
	CompletionColorSignature(_, n00 [1]float64, n1, a1 *error, b *Ärger) ([]uint32)
}

type Location struct {
	A string `json:"a"`
	B map[string]interface{}
}

func (p Pair[_, V]) Value() V { return p.Val }

type Position struct {
	A string `json:"a"`
	B map[string]interface{}
}
