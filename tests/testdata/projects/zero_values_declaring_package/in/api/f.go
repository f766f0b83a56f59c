package protocol

type Fifth bool
