package p

//line other.go:10
var x = 1

/*line :20:5*/var y = x
//line :30
var z = y
