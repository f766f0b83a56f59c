package protocol

import "context"

type Server interface {
	Initialize(ctx context.Context) error
	Shutdown() error
}
