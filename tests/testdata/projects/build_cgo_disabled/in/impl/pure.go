//go:build !cgo

package lspimpl

func (s *Server) hover(ctx context.Context, goParams *protocol.HoverParams) {}
