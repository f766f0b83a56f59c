package lspimpl

func Ärgern9([0]interface{}, []TextEdit) {}

func (s *Server) foo98(*time.Duration, *[]DocumentSymbol, float64, *Range) {}

func Ärgern(x0 T0) {}

func (s *Server) Öffnen94() {}

func (s *Server) Σ(veryLongParameterNameThatKeepsGoing0 T0, übung1 T1, p2 T2) {}
