package p

var _ = <-chan<- int(nil)
var _ = <-x
