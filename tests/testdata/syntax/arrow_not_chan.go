package p

var _ = <-struct{}
