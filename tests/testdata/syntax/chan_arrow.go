package p

var c chan<- <-chan int
var d <-x
