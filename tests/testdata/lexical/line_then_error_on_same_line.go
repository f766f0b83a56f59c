package p
/*line a.go:5:1*/var x = 1 #
