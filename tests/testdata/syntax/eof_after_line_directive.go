package lspimpl

func f() {
//line :5