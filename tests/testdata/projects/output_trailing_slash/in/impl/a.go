package lspimpl

func (s *Server) exit(ctx context.Context) error { return nil }
