package p

func f() {
	f(a
		b)
}
