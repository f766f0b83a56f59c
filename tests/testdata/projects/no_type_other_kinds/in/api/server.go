package protocol

var Server int

func Server() {}

func (Client) Server() {}

type Client interface {
	server()
}
