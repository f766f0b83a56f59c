package lspimpl

func initialize() {}
