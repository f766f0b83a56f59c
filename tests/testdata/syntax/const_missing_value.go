package p

const (
	a int
	b
)
const c
