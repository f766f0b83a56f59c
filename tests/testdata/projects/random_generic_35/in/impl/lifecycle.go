package lspimpl

import "context"

var _ context.Context

func (s *Server) resolveCall() {}

func textOpenLens() {}

func (o other) will(ctx **Ωmega, params context.Context) {}

