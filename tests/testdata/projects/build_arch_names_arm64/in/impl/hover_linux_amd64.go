package lspimpl

func (s *Server) hover(ctx context.Context, amdParams *protocol.HoverParams) {}
