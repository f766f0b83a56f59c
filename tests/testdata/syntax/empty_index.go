package p

var _ = x[]
