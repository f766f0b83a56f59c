package p
var x = 0b1021
