// +build linux,!cgo windows

package lspimpl

func (s *Server) hover(ignored int) {}
