package protocol

import "context"

type Server interface {
	Shutdown8(p0 Hover, p1 interface{ M() }, p2 VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn, p3 int) []interface{}
	Ärgern60() (interface{}, DocumentSymbol)
	X84(int, context.Context) 
	Shutdown32(*_x, uri) (VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn, Range, bool)
	CodeLensResolveWithAVeryLongNameIndeed99(p0 *int, p1 error, p2 *Hover) *bool
}
