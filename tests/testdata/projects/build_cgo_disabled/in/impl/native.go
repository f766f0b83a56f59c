//go:build cgo

package lspimpl

func (s *Server) shutdown(ctx context.Context) {}
func (s *Server) hover(ctx context.Context, cParams *protocol.HoverParams) {}
