package lspimpl

import "example.com/paren/api"

type Server struct{}

var _ api.Server = (*Server)(nil)

func notImplemented(name string) error { return nil }
