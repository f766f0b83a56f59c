// Package protocol holds the Language Server Protocol types and the
// interface a server implements.
package protocol

import "context"

// Server is every request and notification the client may send.
type Server interface {
	Initialize(context.Context, *InitializeParams) (*InitializeResult, error)
	Initialized(context.Context, *InitializedParams) error
	Shutdown(context.Context) error
	Exit(context.Context) error

	DidOpen(context.Context, *DidOpenTextDocumentParams) error
	DidChange(context.Context, *DidChangeTextDocumentParams) error
	DidClose(context.Context, *DidCloseTextDocumentParams) error
	DidSave(context.Context, *DidSaveTextDocumentParams) error

	Hover(context.Context, *HoverParams) (*Hover, error)
	Definition(context.Context, *DefinitionParams) ([]Location, error)
	References(context.Context, *ReferenceParams) ([]Location, error)
	Completion(context.Context, *CompletionParams) (*CompletionList, error)
	DocumentSymbol(context.Context, *DocumentSymbolParams) ([]interface{}, error)
	Formatting(context.Context, *DocumentFormattingParams) ([]TextEdit, error)
	Rename(context.Context, *RenameParams) (*WorkspaceEdit, error)
}
