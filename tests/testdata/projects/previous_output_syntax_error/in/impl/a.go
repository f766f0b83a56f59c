package lspimpl

func (s *Server) exit( {
