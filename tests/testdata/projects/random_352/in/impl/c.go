package lspimpl

import "context"

var _ context.Context

func (o other) ȼxRange() {}

