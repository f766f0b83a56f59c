package lspimpl

func (s *Server) Ärgern(ctx context.Context, größe *protocol.Größe) (protocol.Ünits, error) {
	return nil, nil
}

func (s *Server) textDocumentSemanticTokensFullDeltaWithAnExtraordinarilyLongName(ctx context.Context, params *protocol.X, more []*map_ish, evenMore [][]interface{}, andTheLastOneWithALongName *[]*[]protocol.Y) {
}

func ſtrange(ſ int) {}
