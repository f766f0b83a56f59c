package lspimpl

func (s *Server) Ärgern25(params0 T0, x1 T1, _2 T2) {}
