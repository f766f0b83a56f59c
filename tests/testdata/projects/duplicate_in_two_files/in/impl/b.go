package lspimpl

func (s *Server) initialize() error { return nil }
func (s *Server) shutdown() error { return nil }
