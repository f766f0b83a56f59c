package protocol

import "context"

type Server interface {
}
