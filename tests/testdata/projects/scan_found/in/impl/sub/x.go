package lspimpl

func missing(ctx context.Context) error { return nil }
