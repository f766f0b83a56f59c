package lspimpl

import (
	"context"
	"fmt"
	"strings"

	"example.com/langserver/internal/lsp/protocol"
)

func (s *Server) hover(ctx context.Context, params *protocol.HoverParams) (*protocol.Hover, error) {
	line, ok := s.line(params.TextDocument.URI, params.Position.Line)
	if !ok {
		return nil, nil
	}
	return &protocol.Hover{
		Contents: protocol.MarkupContent{
			Kind:  "markdown",
			Value: fmt.Sprintf("line %d: `%s`", params.Position.Line+1, strings.TrimSpace(line)),
		},
	}, nil
}

func (s *Server) definition(ctx context.Context, params *protocol.DefinitionParams) ([]protocol.Location, error) {
	if _, ok := s.line(params.TextDocument.URI, params.Position.Line); !ok {
		return nil, nil
	}
	// Without a type checker the best answer is the position itself.
	pos := params.Position
	return []protocol.Location{{
		URI:   params.TextDocument.URI,
		Range: protocol.Range{Start: pos, End: pos},
	}}, nil
}

// line returns the text of line n (counted from 0) of an open document.
func (s *Server) line(uri protocol.DocumentURI, n uint32) (string, bool) {
	s.mu.Lock()
	defer s.mu.Unlock()
	doc, ok := s.docs[uri]
	if !ok {
		return "", false
	}
	lines := strings.Split(doc.text, "\n")
	if int(n) >= len(lines) {
		return "", false
	}
	return lines[n], true
}
