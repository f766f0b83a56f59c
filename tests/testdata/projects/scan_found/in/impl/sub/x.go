package lspimpl

func (s *Server) missing(ctx context.Context) error { return nil }
