package protocol

import "context"

type Server interface {
	Zed() error
	Alpha(a int) error
}

func f() {
	type Server interface {
		Beta() error
		Alpha(b string) error
	}
}
