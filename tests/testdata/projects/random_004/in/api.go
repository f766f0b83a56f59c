package protocol

import "context"

type Server interface {
	Definition(q, p0 interface{}, p1 []TextEdit) *interface{}
	DidOpen(p0 [9]Location, p1 Location) (interface{ M() }, URI, DocumentSymbol)
	Exit(p0 interface{ M() }, p1 DocumentSymbol, p2 ünï.Cödé, p3 time.Duration) interface{}
}
