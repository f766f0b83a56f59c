package protocol

import "context"

type Server interface {
	B() error
	A(xs ...string) error
	C(x map[int]int) error
}
