package protocol

import (
	"context"
	"io"
	"time"
)

type Server interface {
	Ping(ctx context.Context) error
	Pong(r io.Reader) (int, error)
	Wait(d time.Duration) error
	Hover(x int) error
	Exit() error
}
