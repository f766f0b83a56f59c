package lspimpl

func (s *Server) initialize() error { return nil }
