package protocol

import "context"

type Server Other

type Other interface{ A() error }
