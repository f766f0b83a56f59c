package lspimpl

func (s *Server) résumé(x0 T0, x1 T1, p2 T2, x3 T3, übung4 T4, p5 T5) {}
