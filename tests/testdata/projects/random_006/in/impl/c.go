package lspimpl

func (s *Server) exit(_0 T0, a11 T1, params2 T2, a13 T3, a14 T4) {}

func (s *Server) initialize() {}
