package lspimpl

func Ärgern60(ctx0 T0, _1 T1) {}

func (s *Server) x84(ctx0 T0, p1 T1) {}
