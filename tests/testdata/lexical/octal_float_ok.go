package p
var x = 09.5
