package lspimpl

import "context"

var _ context.Context

func (o other) documentLensCompletion(ctx DocumentURI, _ *[]Range, ctx *pkg.Sub, _ Location) {}

func (c *cache[K, V]) get(k K) (V, bool) { v, ok := c.m[k]; return v, ok }

type ordered interface{ ~int | ~string }

