package protocol

import "context"

type Server interface {
	B() error
	A(s struct{}) error
	C(x map[int]int) error
}
