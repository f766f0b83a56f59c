package p
var x = 0x1_
