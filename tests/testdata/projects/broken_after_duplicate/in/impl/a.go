package lspimpl

func (s *Server) shutdown() {}
func (s *Server) shutdown() {}
