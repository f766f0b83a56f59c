//go:build ignore

package p

import (
	"fmt"
	str "strings"
	. "os"
	_ "net"
)

type T struct {
	a, b int
	T
	*fmt.Stringer
	c struct{ d int }
}

type I interface {
	M(x int) (y int)
	fmt.Stringer
	N(func(z int))
}

func init() {}
func init() {}

func (t *T) M(x int) (y int) { return t.a + x + y }

func (T) N(func(z int)) {}

var a, b = f()
var _ = a
var c int = b

const (
	k0 = iota * 2
	k1
	_
	k3, k4 = iota, iota
)

func f() (int, int) {
	x := 1
	x, y := 2, 3
	_, _ = x, y
	var t T = T{a: 1, b: x, T: T{}}
	m := map[string]int{"a": 1, k0: 2}
	_ = []T{{a: 1}, {b: 2}}
	_ = m
	s := []int{undefinedKey: 1}
	_ = s
	switch v := interface{}(t).(type) {
	case int:
		_ = v
	case string, T:
		fmt.Println(v)
	default:
	}
	switch x := 1; y := x.(type) {
	}
	switch x := 2; x {
	case 1:
		q := x
		_ = q
	}
	switch {
	case x > 1:
	}
	if z := x; z > 0 {
		_ = z
	} else if w := z; w > 0 {
		_ = w
	} else {
		_ = z + w
	}
	for i := 0; i < 10; i++ {
		continue
	}
	for k := range m {
		_ = k
	}
	for range m {
	}
	var kk, vv int
	for kk, vv = range s {
	}
	_, _ = kk, vv
	ch := make(chan int)
	select {
	case v := <-ch:
		_ = v
	case ch <- 1:
	case v, ok := <-ch:
		_, _ = v, ok
	default:
	}
outer:
	for {
		func() {
		inner:
			for {
				break inner
			}
			goto outer
		}()
		break outer
	}
	go func(a int) {}(x)
	defer str.ToUpper("x")
	var fn func(p int) (q int)
	_ = fn
	type local struct{ e int }
	var l local
	_ = l.e
	_ = Getenv
	_ = later
	x = later2()
	x++
	return 1, 2
}

func later2() int { return 0 }

var later = 1

func (r *T) Z() { _ = r; _ = ZZ }
func _() {}
func g(a, _ int, b ...int) (_ int, e error) { return }
