package protocol

import "context"

type Server interface {
	Hover(context.Context) error
	pkg.Box[int, string]
}
