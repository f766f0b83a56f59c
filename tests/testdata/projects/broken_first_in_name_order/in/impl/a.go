package lspimpl
var x = "
