package p

func f() { a.b := f(a b) }
