package lspimpl

func initialize() error { return nil }
func shutdown() error { return nil }
