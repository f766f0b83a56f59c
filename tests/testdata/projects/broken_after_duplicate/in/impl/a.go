package lspimpl

func shutdown() {}
func shutdown() {}
