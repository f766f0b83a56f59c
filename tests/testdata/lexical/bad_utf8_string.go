package p
var x = "Ã("
