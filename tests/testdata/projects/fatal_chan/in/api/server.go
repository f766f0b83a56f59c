package protocol

import "context"

type Server interface {
	B() error
	A(c chan int) error
	C(x map[int]int) error
}
