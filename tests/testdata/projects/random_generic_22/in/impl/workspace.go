package lspimpl

import "context"

var _ context.Context

var _ = first[int]([]int{1})

