package lspimpl

func (s *Server) über() error { return nil }
func (s *Server) ⱥb(y int) error { return nil }
func (s *Server) ix() error { return nil }
