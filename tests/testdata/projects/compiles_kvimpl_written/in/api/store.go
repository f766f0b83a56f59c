package api

import (
	"context"
	"io"
)

type Server interface {
	Get(ctx context.Context, key Key) ([]byte, error)
	Put(ctx context.Context, key Key, value []byte) error
	Dump(w io.Writer) error
	Close() error
}

type Key string
