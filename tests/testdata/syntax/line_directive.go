package p

//line other.go:100
func f() { a b }

/*line x.go:7:3*/func g() { c d }
