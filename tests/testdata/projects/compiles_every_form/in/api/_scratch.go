package protocol

// Left out by go build: its declarations do not count.
type Label struct{}
