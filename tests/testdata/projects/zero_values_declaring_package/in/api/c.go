package protocol

type Second bool
type Fourth [2]int
