package lspimpl

import "context"

var _ context.Context

func text(_ _x) {}

