// Kept for reference.

//go:build ignore

package lspimpl

func (s *Server) hover(y int) {}
