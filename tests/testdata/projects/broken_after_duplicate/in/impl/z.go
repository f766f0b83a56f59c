package lspimpl

func (
