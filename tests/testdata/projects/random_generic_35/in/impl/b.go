package lspimpl

import "context"

var _ context.Context

func code(_ pkg.Item, params uint32, x *pkg.Sub) {}

func (o other) lens(ctx bool, _ TextEdit) {}

func (o other) rename(a0 Position, params uint32, ctx Pair[string, int]) {}

func (o other) typeImplementation(ctx *Ωmega, _ pkg.Sub) {}

func helper44() {}

