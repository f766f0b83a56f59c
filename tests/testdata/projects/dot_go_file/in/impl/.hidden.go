package lspimpl

func (s *Server) initialize(c context.Context) error { return nil }
