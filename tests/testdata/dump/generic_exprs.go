// Instantiation in expressions and types, and the forms that read alike.
package generic

import "sync/atomic"

var (
	a = First[int]([]int{1})
	b = Map[[]int, int, string]
	c = Map[string, int]{}
	d = List[int].Push
	e = (*List[int]).Push
	f = (*Pair[string, int]).Swap
	g []List[int]
	h chan Pair[string, int]
	i map[Pair[int, int]]List[string]
	j atomic.Pointer[File]
	k func(List[int]) Pair[int, string]
	l = a[b](c)
	m = a[b, c](d)
	n = a[b, c,]
	o = x[1:2]
	p = x[i+1]
	q *List[List[int]]
	r = []Pair[int, string]{{1, "a"}}
	s = struct{ List[int] }{}
	t interface{ List[int] | Pair[int, int] }
)

func Statements() {
	x := List[int]{}
	y := Pair[string, int]{Key: "k", Val: 1}
	Map[string, int]{}.Do()
	List[int]{}.Push(1)
	if z := (List[int]{}); z.next == nil {
	}
	for _, v := range (Pair[int, int]{}) {
		_ = v
	}
	switch (List[int]{}) {
	case List[int]{}:
	}
	switch v := any(x).(type) {
	case List[int], *Pair[string, int]:
		_ = v
	}
	_ = x.(List[int])
	_ = y
	var w = First[Pair[int, int]]
	_ = w
	go First[int](nil)
	defer Map[[]int, int, int](nil, nil)
	F[int, string]()
	_ = func(l List[int]) Pair[int, int] { return Pair[int, int]{} }
}

func Calls(x []int) {
	a[b](c)
	a[b, c](d)
	_ = a[b][c]
	_ = a.b[c, d]
	_ = pkg.F[int]
	_ = pkg.F[int, string](1)
	_ = new(List[int])
	_ = make(chan Pair[int, int])
	_ = []List[int](nil)
	_ = (List[int])(nil)
}
