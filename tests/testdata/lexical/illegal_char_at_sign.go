package p
var x = @
