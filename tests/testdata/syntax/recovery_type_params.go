package p

func (name, short string, value []int) *[]int {
	return f(name, short, value)
}

func g() {}
