package p
//line a.go:5