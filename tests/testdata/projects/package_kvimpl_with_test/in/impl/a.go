package kvimpl_test

func (s *Server) exit() error { return nil }
