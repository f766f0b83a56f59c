package lspimpl

import "context"

var _ context.Context

func (o other) text(x Position) {}

