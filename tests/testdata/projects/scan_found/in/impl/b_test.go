package lspimpl

func shutdown(ctx context.Context) error { return nil }
