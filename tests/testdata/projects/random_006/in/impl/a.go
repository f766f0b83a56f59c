package lspimpl

func didOpen49() {}
