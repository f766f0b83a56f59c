package p

var _ = x[1:2:]
