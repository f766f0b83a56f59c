package protocol

type First int
type Second string
type Third = Fourth
