package protocol

import "context"

type Server interface {
	Initialize(q, p0 interface{}, p1 Range, p2 DocumentSymbol, p3 []VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn, p4 VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn) interface{ M() }
	Do_It82(URI, interface{ M() }) 
}
