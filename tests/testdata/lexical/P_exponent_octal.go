package p
var x = 0o7P5
