package p
var x = "\'"
