package p

type T struct {
	A [ []int
}

var x = 1
