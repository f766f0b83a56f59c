package lspimpl

func foo(x int) error { return nil }
func foobar() error { return nil }
func _private() error { return nil }
