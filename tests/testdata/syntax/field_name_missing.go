package p

type T struct {
	a int
	1
}
