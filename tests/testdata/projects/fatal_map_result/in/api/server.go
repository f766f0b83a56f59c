package protocol

import "context"

type Server interface {
	B() error
	A() map[string]int
	C(x map[int]int) error
}
