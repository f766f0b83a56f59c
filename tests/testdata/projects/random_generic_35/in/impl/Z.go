package lspimpl

import "context"

var _ context.Context

type Server struct{}

func notImplemented(name string) error { return nil }

func changeReferences(x json.RawMessage, a1 Range, params [5]int) {}

func (s *Server) symbolHelp(a0 Ärger, a1 []ärger) {}

func willWillColor(a0 json.RawMessage, _ [][7]ǅ, _ any, params pkg.Item) {}

func first[T any](xs []T) T { return xs[0] }

func keys[M ~map[K]V, K comparable, V any](m M) []K { return nil }

