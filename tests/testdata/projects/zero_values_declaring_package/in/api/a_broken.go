package protocol

type Fifth int

func (
