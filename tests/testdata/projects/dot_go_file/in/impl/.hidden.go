package lspimpl

func initialize(c context.Context) error { return nil }
