package protocol

type S int
