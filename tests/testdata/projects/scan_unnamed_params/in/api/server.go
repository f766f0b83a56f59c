package protocol

import "context"

type Server interface {
	Hover(context.Context, *HoverParams) (*Hover, error)
}
