// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {
	// CloseReferences does things.
	CloseReferences(string)
	// DidSave does things.
	DidSave(Ωmega) (a, n00, x0 Position, params *bool)
	// LensOpenDid does things.
	LensOpenDid(*[2]uint32, float64, ǅ) TextEdit
	// ȻxRange does things.
	ȻxRange() uint32
	json.Marshaler
}

type Location struct {
	A string `json:"a"`
	B map[string]interface{}
}

type DocumentURI struct {
	A string `json:"a"`
	B map[string]interface{}
}
