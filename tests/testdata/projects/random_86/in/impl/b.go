package lspimpl

import "context"

var _ context.Context

type Server struct{}

func notImplemented(name string) error { return nil }

func (o other) action(ctx ǅ, params *any) {}

func folding(a0 json.RawMessage, params context.Context, params []pkg.Sub, params *Location) {}

func (o other) resolveDocument(ctx pkg.Item) {}

