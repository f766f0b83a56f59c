package lspimpl

func didOpen(p0 T0, params1 T1, übung2 T2, übung3 T3, x4 T4, x5 T5) {}
