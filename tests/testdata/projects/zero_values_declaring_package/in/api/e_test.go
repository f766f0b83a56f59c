package protocol

type Seventh int
