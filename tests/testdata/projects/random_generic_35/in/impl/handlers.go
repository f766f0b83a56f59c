package lspimpl

import "context"

var _ context.Context

func (s *Server) open(params pkg.Sub, x error) {}

func (o other) openDid(params protocol.Foo, x uint32, x *protocol.Foo, ctx DocumentURI) {}

func (s *Server) selectionLinkOpen(a0 pkg.Sub, a1 int) {}

func helper95() {}

func (s *Server) use() { _ = cache[string, int]{}; _ = first[cache[int, int]] }

type cache[K comparable, V any] struct{ m map[K]V }

