package lspimpl

func (s *Server) exit(context.Context) error { return nil }
