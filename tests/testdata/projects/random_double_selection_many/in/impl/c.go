package lspimpl

func (s *Server) foo(a10 T0) {}

func hover(p0 T0, p1 T1) {}

func (s *Server) initialize(x0 T0, a11 T1, veryLongParameterNameThatKeepsGoing2 T2, x3 T3) {}
