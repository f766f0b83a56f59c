package protocol

import "context"

type Server interface {
	B(a int, b chan int) map[int]int
	A(f func()) error
}
