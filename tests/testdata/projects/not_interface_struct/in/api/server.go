package protocol

import "context"

type Server struct{ a int }
