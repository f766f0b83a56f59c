package p

type I interface {
	M[T any]()
}
