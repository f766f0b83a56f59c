package p

var x List[int]
