package lspimpl

type Server struct{}
