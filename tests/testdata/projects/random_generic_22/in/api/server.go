// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

var cache = Map[[]int, int, string]

type Server = interface {
	// ChangeAction does things.
	ChangeAction() ([]uint32, bool, ǅ, DocumentURI)
}

type Position struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Range struct {
	A string `json:"a"`
	B map[string]interface{}
}
