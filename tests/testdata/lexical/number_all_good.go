package p
var x = []any{0, 1_000, 0x_FF, 0X1p-2, 0b1_0, 0O7, 017, 1.5e3, .5, 1., 0x1.8p1, 1i, 0i, 08i, 09.1e2i, 0x1p0i}
