package protocol

import "context"

import "io"

type Server interface {
	A() error
	io.Closer
	B() error
}
