package lspimpl

import "context"

var _ context.Context

type Server struct{}

func notImplemented(name string) error { return nil }

func (o other) actionImplementationCode(a0 DocumentURI) {}

func (s *Server) call(params TextEdit) {}

func callRangeDeclaration(_ string, ctx TextEdit) {}

func (o other) completionCloseImplementation(_ pkg.Sub, ctx *any) {}

func (o other) implementation(a0 Position) {}

func (s *Server) implementationImplementationColor(_ [8][7]*byte, params error) {}

func (s *Server) linkTextRange(x []Range, _ _x) {}

func (s *Server) resolveRenameRange(a0 pkg.Item, _ Ärger) {}

func signatureChange() {}

func (s *Server) symbolDidHover(ctx TextEdit, _ Range, x *Position, ctx *Ärger) {}

func (s *Server) typeX(a0 _x) {}

func will(ctx json.RawMessage, a1 [5]Position) {}

func SymbolDidHover() {}

func first[T any](xs []T) T { return xs[0] }

func (c *cache[K, V]) get(k K) (V, bool) { v, ok := c.m[k]; return v, ok }

