//go:build linux &&

package lspimpl

func (s *Server) initialize(ctx context.Context, p *protocol.InitializeParams) {}
