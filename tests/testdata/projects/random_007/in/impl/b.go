package lspimpl

func (s *Server) Ärgern(ctx0 T0, params1 T1) {}

func (s *Server) Ärgern51(veryLongParameterNameThatKeepsGoing0 T0, übung1 T1, x2 T2) {}

func hover(x0 T0, veryLongParameterNameThatKeepsGoing1 T1, a12 T2, _3 T3, a14 T4) {}

func (s *Server) Σ78(p0 T0, a11 T1, übung2 T2) {}
