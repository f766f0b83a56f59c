package lspimpl

import "context"

var _ context.Context

func codeRangeCode(*Range) {}

