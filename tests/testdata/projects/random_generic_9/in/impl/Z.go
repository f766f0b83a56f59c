package lspimpl

import "context"

var _ context.Context

