package lspimpl

// Renames through the Windows API.
func (s *Server) rename(ctx context.Context, windowsParams *protocol.RenameParams) {}
