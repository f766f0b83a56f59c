package protocol

import "context"

type Server interface {
	Σ(q, p0 ßtate, p1 [3]VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn, p2 _x, p3 []Ärger, p4 VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn) 
	X(*json.RawMessage, *[]Location) [9]DocumentSymbol
	Ärgern25(Ärger, string, byte) (interface{ M() }, interface{ M() })
}
