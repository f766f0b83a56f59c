package p
func f() int {
	return 1 /* a
 */ + 2
}
