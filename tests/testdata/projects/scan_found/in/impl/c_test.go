package lspimpl_test

func (s *Server) plain(x int) error { return nil }
