package lspimpl

func shutdown( {}
