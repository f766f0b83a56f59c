package lspimpl

func hover() {}

func (
