package lspimpl

func (s *Server) do_It82(übung0 T0, _1 T1) {}
