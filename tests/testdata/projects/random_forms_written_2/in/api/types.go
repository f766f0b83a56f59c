package protocol

type Str = string

type Arr [N]byte

type M map[string]int

type Fn func(int) error

type Kk K
