package p
var x = "\x