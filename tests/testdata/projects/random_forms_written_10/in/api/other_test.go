package protocol_test

type S int
