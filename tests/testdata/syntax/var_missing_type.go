package p

var x
var y
