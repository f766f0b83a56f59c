package lspimpl

func (s *Server) hover() {}

func (
