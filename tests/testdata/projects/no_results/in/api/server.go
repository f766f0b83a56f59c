package protocol

import "context"

type Server interface {
	Exit()
	Shutdown() error
}
