package lspimpl

func über() error { return nil }
func ⱥb(y int) error { return nil }
func ix() error { return nil }
