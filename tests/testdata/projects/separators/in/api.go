package protocol

import "context"

type Server interface {
	Alpha(context.Context) error
	DidChangeWorkspaceFolders(context.Context, *DidChangeWorkspaceFoldersParams) error
	Zulu(context.Context, int, string) error
}
