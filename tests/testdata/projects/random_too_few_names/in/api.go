package protocol

import "context"

type Server interface {
	Öffnen70(**URI, DocumentSymbol) 
	Ärgern() 
	Definition(p0 json.RawMessage, p1 interface{}, p2 any) (TextEdit, DocumentSymbol, [][0]byte)
	Initialize82(json.RawMessage, []float64, *bool) (ßtate, []interface{}, *uri)
	Exit62(p0 VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn, p1 *URI) 
	résumé72(q, p0 Wrapped.Inner, p1 *context.Context) 
	Initialize(VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn, *float64, bool) interface{ M() }
	Shutdown(interface{}) interface{ M() }
}
