package p

func f() { for var x = 1; x < 2; {} }
