package lspimpl

func definition(ctx0 T0, veryLongParameterNameThatKeepsGoing1 T1) {}
