package lspimpl

func shutdown() {}
