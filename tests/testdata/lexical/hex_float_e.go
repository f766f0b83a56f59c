package p
var x = 0x1e5
