package lspimpl

// A parameter named like the stub's receiver.
func (srv *Server) open(ctx context.Context, s string) error { return nil }
func (srv *Server) exit(s context.Context) error { return nil }
