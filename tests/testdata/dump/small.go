package p

import "fmt"

const (
	A = iota
	B
)

var x, _ = 1, 2

func f(a int) (r int) {
	for i, v := range a {
		_ = i
		fmt.Println(v, y)
	}
L:
	goto L
	return
}
var y = x
