package lspimpl

func (s *Server) hover(ctx context.Context, params *protocol.HoverParams) {}
