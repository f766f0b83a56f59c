package protocol

import "context"

type Server interface {
	B() error
	A(f func()) error
	C(x map[int]int) error
}
