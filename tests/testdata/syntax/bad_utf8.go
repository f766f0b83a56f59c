package p

var a = "ÿ"
var b = 1 +
