package lspimpl

import (
	"context"
	"fmt"

	"example.com/langserver/internal/lsp/protocol"
)

func (s *Server) didOpen(ctx context.Context, params *protocol.DidOpenTextDocumentParams) error {
	item := params.TextDocument
	s.mu.Lock()
	defer s.mu.Unlock()
	s.docs[item.URI] = &document{version: item.Version, text: item.Text}
	return nil
}

func (s *Server) didChange(ctx context.Context, params *protocol.DidChangeTextDocumentParams) error {
	s.mu.Lock()
	defer s.mu.Unlock()
	doc, ok := s.docs[params.TextDocument.URI]
	if !ok {
		return fmt.Errorf("change to unopened document %s", params.TextDocument.URI)
	}
	for _, change := range params.ContentChanges {
		if change.Range == nil {
			doc.text = change.Text
		}
	}
	doc.version = params.TextDocument.Version
	return nil
}

func (s *Server) didClose(ctx context.Context, params *protocol.DidCloseTextDocumentParams) error {
	s.mu.Lock()
	defer s.mu.Unlock()
	delete(s.docs, params.TextDocument.URI)
	return nil
}
