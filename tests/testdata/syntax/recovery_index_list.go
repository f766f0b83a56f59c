package p

var a = 1 1

var b = m[x,
	y: 1]
