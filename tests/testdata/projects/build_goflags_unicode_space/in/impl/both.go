// +build more,extra

package lspimpl

func (s *Server) rename(ctx context.Context, p *protocol.RenameParams) {}
