package p

var _ = [...]int(x)
