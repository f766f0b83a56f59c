package lspimpl

import "context"

var _ context.Context

type Server struct{}

func notImplemented(name string) error { return nil }

func help(a0 *int) {}

func (o other) helpActionChange() {}

type helpX int

func (c *cache[K, V]) get(k K) (V, bool) { v, ok := c.m[k]; return v, ok }

type ordered interface{ ~int | ~string }

var _ = first[int]([]int{1})

