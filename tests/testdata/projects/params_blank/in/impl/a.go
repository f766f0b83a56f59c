package lspimpl

func (s *Server) hover(_ context.Context, params *protocol.HoverParams) (*protocol.Hover, error) {
	return nil, nil
}
func (s *Server) exit(_ context.Context) error { return nil }
func (s *Server) rename(_ context.Context, _ *protocol.RenameParams) (*protocol.WorkspaceEdit, error) {
	return nil, nil
}
