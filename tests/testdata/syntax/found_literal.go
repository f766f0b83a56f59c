package p

func f() { a 1 }
