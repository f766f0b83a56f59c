//go:build !extra

package lspimpl

func (s *Server) hover(ctx context.Context, plainParams *protocol.HoverParams) {}
