//go:build unix && go1.18 && gc
// +build ignore

package lspimpl

func (s *Server) shutdown(ctx context.Context) {}
