// Package lspimpl implements protocol.Server. The exported methods live in
// stubs.go, which stubsmith writes: each forwards to the unexported method of
// the same name below, or reports that the request is not implemented yet.
package lspimpl

import (
	"fmt"
	"sync"

	"example.com/langserver/internal/lsp/protocol"
)

//go:generate stubsmith -d ../internal/lsp/protocol/server.go -u . -o stubs.go

// Server holds the state of one client session.
type Server struct {
	mu           sync.Mutex
	docs         map[protocol.DocumentURI]*document
	shuttingDown bool
}

type document struct {
	version int32
	text    string
}

var _ protocol.Server = (*Server)(nil)

// New returns a server with no open documents.
func New() *Server {
	return &Server{docs: make(map[protocol.DocumentURI]*document)}
}

func notImplemented(name string) error {
	return fmt.Errorf("%s is not implemented", name)
}
