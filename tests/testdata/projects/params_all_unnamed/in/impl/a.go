package lspimpl

func (s *Server) hover(context.Context, *protocol.HoverParams) (*protocol.Hover, error) { return nil, nil }
func (s *Server) format(context.Context, *protocol.FormattingParams, string, bool) ([]protocol.TextEdit, error) {
	return nil, nil
}
