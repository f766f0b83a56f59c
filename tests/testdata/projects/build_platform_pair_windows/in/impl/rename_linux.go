package lspimpl

// Renames through the Linux API.
func (s *Server) rename(ctx context.Context, linuxParams *protocol.RenameParams) {}
