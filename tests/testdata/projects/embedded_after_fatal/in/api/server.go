package protocol

import "context"

type Server interface {
	A(m map[int]int) error
	io.Closer
}
