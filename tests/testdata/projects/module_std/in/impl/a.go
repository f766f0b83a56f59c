package lspimpl

type Server struct{}

func (s *Server) lookup(h string) (Addr, error) { return Addr{}, nil }
