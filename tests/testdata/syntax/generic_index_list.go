package p

var _ = m[a, b]
