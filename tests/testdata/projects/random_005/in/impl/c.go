package lspimpl

func (s *Server) codeLensResolveWithAVeryLongNameIndeed99(params0 T0, veryLongParameterNameThatKeepsGoing1 T1, params2 T2) {}
