package protocol

import "context"

type Service interface {
	Exit(context.Context) error
}
