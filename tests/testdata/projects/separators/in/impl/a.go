package lspimpl

func (s *Server) didChangeWorkspaceFolders(context.Context, *protocol.DidChangeWorkspaceFoldersParams) error {
	return nil
}

func (s *Server) zulu(context.Context, int, string) error { return nil }
