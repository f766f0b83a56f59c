package lspimpl

func (s *Server) lower(x int) error {
	return notImplemented("lower")
}

func (s *Server) hover() {}
