package lspimpl

type Server struct{}

func notImplemented(name string) error { return nil }
