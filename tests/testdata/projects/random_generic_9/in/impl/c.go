package lspimpl

import "context"

var _ context.Context

func DidSignatureImplementation() {}

type cache[K comparable, V any] struct{ m map[K]V }

