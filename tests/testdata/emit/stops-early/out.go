package lspimpl

// kept
