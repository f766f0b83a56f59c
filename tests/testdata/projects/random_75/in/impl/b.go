package lspimpl

import "context"

var _ context.Context

func codeFoldingRange() {}

var codeFoldingRange = 1

