package lspimpl

func (s *Server) hover(ctx context.Context, p *protocol.HoverParams) {}

func (
