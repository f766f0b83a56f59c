package lspimpl_test

func closeReferences() {}
