package lspimpl

// left by an earlier run
