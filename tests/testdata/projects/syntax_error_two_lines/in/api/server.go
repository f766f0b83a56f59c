package protocol

type Server interface {
	A() error
	B( error
}
var = 1
