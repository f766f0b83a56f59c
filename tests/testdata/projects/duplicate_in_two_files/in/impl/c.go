package lspimpl

func initialize() error { return nil }
