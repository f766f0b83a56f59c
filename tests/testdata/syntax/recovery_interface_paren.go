package p

type I interface
	M(*T) (int, error)
}

type U interface {}
