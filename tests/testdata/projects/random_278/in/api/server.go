// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {
	// DeclarationHelpWill does things.
	DeclarationHelpWill(*int) ([]protocol.Foo, Ärger, context.Context)
	// Rename does things.
	Rename(Ärger, pkg.Sub, *ǅ, *json.RawMessage) (ctx, b0, _0 *DocumentURI, b *[][]pkg.Item)
}

type Range struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Location struct {
	A string `json:"a"`
func	B map[string]interface{}
}
