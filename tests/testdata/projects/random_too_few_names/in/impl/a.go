package lspimpl

func initialize82(json.RawMessage, []float64, *bool) {}

func exit62(x0 T0) {}
