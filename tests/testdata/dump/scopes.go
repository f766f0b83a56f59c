package p

var a int
var a string

func f() {}
func f() {}

type R struct{ x int }

func (r *R) m() (n int) {
	goto end
end:
	for i := range 10 {
		_ = i
	}
	var ch chan int
	var x int
	for {
		select {
		case x = <-ch:
			break
		}
		break
	}
	switch ch.(type) {
	}
	v := R{(x): 1, R.m: 2, a: 3}
	_ = v
L:
L:
	;
	var f = func() int { return f() }
	{
		x := x
		_ = x
	}
	return r.x
}
