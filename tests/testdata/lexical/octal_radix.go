package p
var x = 0o7.0
