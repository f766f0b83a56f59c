package lspimpl

func (s *Server) hover(ctx context.Context, winParams *protocol.HoverParams) {}
