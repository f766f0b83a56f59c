package p
var x = 'a
var y = 1
