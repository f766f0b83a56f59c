package protocol

import "context"

type server interface {
	Initialize() error
}

type Other interface{ Shutdown() error }
