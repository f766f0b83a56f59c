// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server struct{ a int }

type Location struct {
	A string `json:"a"`
	B map[string]interface{}
}

type DocumentURI struct {
	A string `json:"a"`
	B map[string]interface{}
}
