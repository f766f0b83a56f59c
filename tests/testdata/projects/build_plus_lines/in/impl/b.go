// Copyright notice.

// +build linux
// +build amd64,cgo

package lspimpl

func (s *Server) hover(ctx context.Context, p *protocol.HoverParams) {}
