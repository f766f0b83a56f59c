package p

type C interface {
	int | string
}
