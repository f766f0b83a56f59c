package p
var x = '\"'
