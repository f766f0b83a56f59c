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
var _ = a b
var _ = a b
var _ = a b
