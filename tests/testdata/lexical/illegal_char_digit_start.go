package p
var x = ٣
