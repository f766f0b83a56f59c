package protocol

import "context"

type Server interface {
	B() error
	A(p *map[string]int) error
	C(x map[int]int) error
}
