package protocol

import "context"

type Server interface {
	Über() error
	Ⱥb(x int) error
	İx() error
	Σigma() error
}
