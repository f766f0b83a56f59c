package p
var x = "â‚"
