package p
var x = ''
