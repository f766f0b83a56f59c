package lspimpl
func (
