package protocol_test

type Label struct{}
