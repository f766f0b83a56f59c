package lspimpl

import "context"

var _ context.Context

func actionSave(ctx pkg.Sub, ctx []int, x any, params Position) {}

func hoverFormattingLens(a0 float64) {}

