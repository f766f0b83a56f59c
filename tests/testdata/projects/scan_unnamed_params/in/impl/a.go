package lspimpl

func (s *Server) hover(context.Context, *protocol.HoverParams) (*protocol.Hover, error) { return nil, nil }
