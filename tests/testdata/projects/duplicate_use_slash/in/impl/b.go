package lspimpl

func (s *Server) shutdown() error { return nil }
