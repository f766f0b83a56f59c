package lspimpl

func shutdown() error { return nil }
