package p
var x = 0_7
