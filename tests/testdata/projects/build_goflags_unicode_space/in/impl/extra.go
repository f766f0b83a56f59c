//go:build extra

package lspimpl

func (s *Server) hover(ctx context.Context, extraParams *protocol.HoverParams) {}
