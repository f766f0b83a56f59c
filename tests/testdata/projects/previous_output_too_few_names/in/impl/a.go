package lspimpl

func (s *Server) close(ctx context.Context, name string) error { return nil }
