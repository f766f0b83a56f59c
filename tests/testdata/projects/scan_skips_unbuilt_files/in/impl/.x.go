package lspimpl

func (s *Server) initialize() {}
