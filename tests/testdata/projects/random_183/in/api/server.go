// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server interface {

}

type Location struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Position struct {
	A string `json:"a"`
	B map[string]interface{}
}
