package lspimpl

// the stubs of the previous run, kept while a run fails
