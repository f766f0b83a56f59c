package protocol

var = 1

var x = )
