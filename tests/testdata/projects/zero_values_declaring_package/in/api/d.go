package protocol

type Sixth struct{}
