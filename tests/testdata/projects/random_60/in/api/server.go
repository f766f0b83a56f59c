// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {
	// DefinitionFolding does things.
	DefinitionFolding() ()
	// Color does things.
	Color(n0, n00, ctx0 []pkg.Item, b, n11 pkg.Item, b, n22 *[9]*error)
	// Code does things.
	Code(context.Context, _x) ([]*pkg.Sub, bool, TextEdit, []any)
	// Completion does things.
	Completion(error)
	// DefinitionFolding does things.
	DefinitionFolding(x int, ctx, _1, x1 protocol.Foo, n2 string) []json.RawMessage
	// ChangeCloseHover does things.
	ChangeCloseHover(a Range, params Ωmega) (n0, x0 protocol.Foo, n1, ctx1 *[]pkg.Sub, n2 Ärger, x DocumentURI)
	// CloseTypeHighlight does things.
	CloseTypeHighlight(ctx *Ärger, _, b1, a1 json.RawMessage) (params *[]byte, n1 Ärger, x error)
	// DocumentHighlightReferences does things.
	DocumentHighlightReferences(Ωmega, []*Ärger) Range
	// İnitClose does things.
	İnitClose(params, x0, params0 *TextEdit, Über, b1 bool)
	// Completion does things.
	Completion(params bool, params pkg.Sub, Über, Über2, Über2 []int, _ TextEdit) Location
	// Implementation does things.
	Implementation(context.Context) (*DocumentURI, *TextEdit)
	// Close does things.
	Close(n0 ärger, params, b1, x1 Range, a Ωmega)
	// FoldingFormatting does things.
	FoldingFormatting(protocol.Foo, Ärger, interface{}, Ärger) *[]*json.RawMessage
	// References does things.
	References(b, a0, params0 [][]Location, b, _1, _1 protocol.Foo, Über, _2 *any, a Location)
	// TypeX does things.
	TypeX(Über pkg.Item, a []int) ()
	// HelpCompletion does things.
	HelpCompletion(ctx, _0 protocol.Foo) ([]DocumentURI, TextEdit, **Ärger)
}

func init() {
	type Server interface {
		RenameDeclaration([]json.RawMessage, []error) pkg.Sub
	}
	_ = 1
}

type Position struct {
	A string `json:"a"`
	B map[string]interface{}
}

type DocumentURI struct {
	A string `json:"a"`
	B map[string]interface{}
}
