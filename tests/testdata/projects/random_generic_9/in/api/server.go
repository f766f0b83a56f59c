// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Arr [N]int

const N = 4

type Server interface {
	// TextSignatureType does things.
	TextSignatureType(params []int) context.Context
	// DidSignatureImplementation does things.
	DidSignatureImplementation(*pkg.Sub) (a, b0, params0 context.Context)
	// DocumentLensCompletion does things.
	DocumentLensCompletion(b, Über0, params0 **Location, b pkg.Sub, a Range, x *Ärger) (*Range, []Ωmega)
	// CallLens does things.
	CallLens(Ärger) ()
	// Will does things.
	Will() (_, a0 []string, Über json.RawMessage)
	// didSignatureImplementation does things.
	didSignatureImplementation(a, a0, n00 *Location) (b, n00, params0 json.RawMessage, _ *ärger, a *interface {
		M(x int) error
	}, ctx *bool)
	// DidLinkAction does things.
	DidLinkAction()
	// FoldingOpenSelection does things.
	FoldingOpenSelection() (ctx uint32)
}

type Ptr[P *Location] struct{ p P }

type Position struct {
	A string `json:"a"`
	B map[string]interface{}
}

type DocumentURI struct {
	A string `json:"a"`
	B map[string]interface{}
}
