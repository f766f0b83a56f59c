package lspimpl

// left over from an earlier run
