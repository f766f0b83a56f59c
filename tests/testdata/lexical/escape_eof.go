package p
var x = "\