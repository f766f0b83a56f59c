// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {
	// SelectionText does things.
	SelectionText(Über, params0 []func(int) error, _, b1 []byte, x, b2 json.RawMessage) (b, params0 float64, b Ωmega)
}

type Location struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Position struct {
	A string `json:"a"`
	B map[string]interface{}
}
