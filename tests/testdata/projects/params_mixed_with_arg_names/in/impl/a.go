package lspimpl

func (s *Server) format(_ context.Context, arg0 *protocol.FormattingParams, _ string, arg3 bool) ([]protocol.TextEdit, error) {
	return nil, nil
}
func (s *Server) close(arg1 context.Context, _ string, arg1_ int) error { return nil }
func (s *Server) open(_, arg0 context.Context, y string) error { return nil }
