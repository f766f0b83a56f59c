package protocol

import "context"

type Server interface {
	Beta(context.Context, int, string) error
	Alpha(context.Context, *Params) error
	Gamma(context.Context, int) error
}
