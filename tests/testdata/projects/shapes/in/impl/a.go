package lspimpl

func (s *Server) definition(ctx context.Context, params *protocol.DefinitionParams) ([]protocol.Location, error) {
	return nil, nil
}

// Surplus names are ignored.
func (s *Server) shutdown(c context.Context, extra int) error { return nil }

// One unnamed parameter: the call takes no arguments.
func (s *Server) single(context.Context) (*protocol.Hover, error) { return nil, nil }
