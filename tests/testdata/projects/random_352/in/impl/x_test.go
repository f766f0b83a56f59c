package lspimpl

import "context"

var _ context.Context

func didSave(ctx error) {}

func helper62() {}

