package p

var _ = a b
var _ = a b
var _ = a b
var _ = a b
var _ = a b
var _ = a b
var _ = a b
var _ = a b
var _ = a b
var _ = a b
var _ = a b
var _ = "x
var _ = '
var _ = c d
var _ = e f
