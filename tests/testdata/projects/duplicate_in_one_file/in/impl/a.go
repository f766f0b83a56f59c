package lspimpl

type A struct{}
type B struct{}

func (A) initialize(ctx int) error { return nil }
func (B) initialize(c int) error { return nil }
