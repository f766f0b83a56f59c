package lspimpl

func (s *Server) hover(ctx context.Context, armParams *protocol.HoverParams) {}
