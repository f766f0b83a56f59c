package protocol

import "context"

type Server interface {
	X() (_x, _x, _x)
}
