package lspimpl

import "context"

var _ context.Context

type Server struct{}

func notImplemented(name string) error { return nil }

func callLens(ctx *context.Context) {}

func (o other) didSignatureImplementation(params protocol.Foo) {}

func foldingOpenSelection() {}

func documentLensCompletion[T any](ctx T, params *List[T]) {}

