// +build linux
// +build windows

package lspimpl

func (s *Server) rename(broken int) {}
func (
