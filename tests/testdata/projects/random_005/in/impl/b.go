package lspimpl

func (s *Server) shutdown8(_0 T0, x1 T1, a12 T2, a13 T3) {}
