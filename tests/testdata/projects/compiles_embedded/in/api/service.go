package api

import "context"

// Service is what the implementation must provide.
type Service interface {
	Lifecycle
	error
	any
	Open(ctx context.Context, name string, flags ...int) (*File, error)
}

type Lifecycle interface {
	Start(context.Context) error
	Stop()
	Close() error
	Reader
}

type Reader interface {
	Read(p []byte) (n int, err error)
	// Also in Lifecycle, before: that one is kept.
	Start(context.Context) error
}

type File struct{ Name string }
