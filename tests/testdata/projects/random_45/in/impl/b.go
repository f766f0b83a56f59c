package lspimpl

import "context"

var _ context.Context

type Server struct{}

func notImplemented(name string) error { return nil }

func (o other) did(a0 []float64, a1 Location, _ TextEdit, _ Ärger) {}

func (s *Server) didCloseRename(_ DocumentURI) {}

func (o other) hover() {}

func helper78() {}

