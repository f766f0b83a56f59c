package p

func f(a int b) {
	var x T[int, string]
	_ = x.(U[V])
}
