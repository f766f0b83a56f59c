// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {
	// Did does things.
	Did(*context.Context, bool, pkg.Item, uint32)
	// Hover does things.
	Hover() ärger
	// RangeLens does things.
	RangeLens(a Ärger, _ pkg.Item, n2, x2 []error) pkg.Sub
	// DidCloseRename does things.
	DidCloseRename(a, a0 Ärger) (x Position, _ []*[7]int)
	// CloseSaveRange does things.
	CloseSaveRange(params pkg.Item, Über Ärger)
}

type DocumentURI struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Location struct {
	A string `json:"a"`
	B map[string]interface{}
}
