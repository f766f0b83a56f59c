package p

var a = 1

import "y"
