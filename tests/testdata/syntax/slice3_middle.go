package p

var _ = x[1::]
