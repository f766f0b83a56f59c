package lspimpl

func (s *Server) shutdown(ctx context.Context) error { return nil }
