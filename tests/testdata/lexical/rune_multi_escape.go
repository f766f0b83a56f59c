package p
var x = '\n\t'
