package lspimpl

func (s *Server) hover(x int) error { return nil }
