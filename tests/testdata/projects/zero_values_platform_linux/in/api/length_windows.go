package api

type Length struct{ Low, High uint32 }
