package lspimpl

func (s *Server) gamma(ctx context.Context) error { return nil }

func (s *Server) beta(ctx context.Context, n, m int) error { return nil }
