//go:build !linux || (amd64 && !cgo)

package lspimpl

func (s *Server) hover(other int) {}
