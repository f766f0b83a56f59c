package protocol

import "context"

type Server interface {
	B() error
	A(x int) ([]func(), error)
	C(x map[int]int) error
}
