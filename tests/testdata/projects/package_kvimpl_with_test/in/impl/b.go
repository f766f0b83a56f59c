package kvimpl

type Server struct{}

func (s *Server) hover(n int) error { return nil }
