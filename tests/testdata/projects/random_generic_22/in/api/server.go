// Code for a language server.

package protocol

import (
	"context"
	"encoding/json"
)

type Server = interface {
	// ChangeAction does things.
	ChangeAction() ([]uint32, bool, ǅ, DocumentURI)
}
type List[T any] struct {
	next *List[T]
	val  T
}


type Ptr[P *Location] struct{ p P }

type Position struct {
	A string `json:"a"`
	B map[string]interface{}
}

type (
	Tree[T interface{ Less(T) bool }] struct{ l, r *Tree[T] }
	Leaf Tree[T]
)

func (p Pair[_, V]) Value() V { return p.Val }

type Range struct {
	A string `json:"a"`
	B map[string]interface{}
}

type Pair[K comparable, V any] struct {
	Key K
	Val V
}
