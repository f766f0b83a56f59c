package lspimpl

func initialize() {}

func (s *Server) shutdown36(veryLongParameterNameThatKeepsGoing0 T0, veryLongParameterNameThatKeepsGoing1 T1, _2 T2, ctx3 T3) {}

func Öffnen(übung0 T0, _1 T1) {}
