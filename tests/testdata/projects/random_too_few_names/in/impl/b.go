package lspimpl

func Öffnen70(params0 T0, p1 T1) {}

func (s *Server) definition(_0 T0, veryLongParameterNameThatKeepsGoing1 T1, x2 T2) {}
