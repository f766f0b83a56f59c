package lspimpl_test

func f( {
