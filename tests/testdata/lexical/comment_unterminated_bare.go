package p
/*