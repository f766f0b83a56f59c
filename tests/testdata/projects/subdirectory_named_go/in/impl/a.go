package lspimpl
