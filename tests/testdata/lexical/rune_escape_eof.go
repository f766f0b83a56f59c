package p
var x = '\