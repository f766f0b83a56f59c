package lspimpl_test

func plain(x int) error { return nil }
