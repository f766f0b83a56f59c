package lspimpl

func Ärgern() {}

func (s *Server) résumé72(p0 T0, p1 T1, p2 T2) {}
