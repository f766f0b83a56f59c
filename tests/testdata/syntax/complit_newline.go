package p

var _ = T{a
}
