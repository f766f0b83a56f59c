package lspimpl

import "context"

var _ context.Context

func (s *Server) completionColorSignature(params float64, x ǅ, x DocumentURI) {}

func (s *Server) rangeX(ctx interface{}) {}

func (o other) symbol(a0 Location) {}

var help = 1

func Help() {}

func keys[M ~map[K]V, K comparable, V any](m M) []K { return nil }

