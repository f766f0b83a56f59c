package protocol

var a = 'ab'
var b = "x
var c = 1 @ 2
/* open