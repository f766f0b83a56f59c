package lspimpl

import "context"

var _ context.Context

type Server struct{}

func notImplemented(name string) error { return nil }

type ordered interface{ ~int | ~string }

func (c *cache[K, V]) get(k K) (V, bool) { v, ok := c.m[k]; return v, ok }

