package lspimpl

func f() {
/*line a.go:5:3*/