package lspimpl

type Server struct{}

func notImplemented(name string) error { return nil }

// Plain functions: no implementation, and no second one beside a method.
func ping() error { return nil }

func hover(a, b, c int) error { return nil }

func exit() error { return nil }
