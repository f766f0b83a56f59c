package protocol

//line other.go:100
type Server interface {
	A(
}
/*line :7:3*/ var = 1
