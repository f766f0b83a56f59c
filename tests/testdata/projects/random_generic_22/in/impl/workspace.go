package lspimpl

import "context"

var _ context.Context

func (s *Server) use() { _ = cache[string, int]{}; _ = first[cache[int, int]] }

