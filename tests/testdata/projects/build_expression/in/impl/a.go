//go:build (linux || darwin) && !(arm64 || 386) && !windows

package lspimpl

func (s *Server) hover(ctx context.Context, p *protocol.HoverParams) {}
