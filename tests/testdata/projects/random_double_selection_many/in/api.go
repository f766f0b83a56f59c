package protocol

import "context"

type Server interface {
	Do_It(p0 TextEdit, p1 Ärger) (Range)
	foo(p0 *interface{ M() }) 
	Ärgern9([0]interface{}, []TextEdit) interface{}
	Exit(q, p0 context.Context, p1 Ärger) (byte)
	Exit37(q, p0 URI, p1 Location, p2 Range) 
	foo98(p0 *time.Duration, p1 *[]DocumentSymbol, p2 float64, p3 *Range) (*interface{ M() }, interface{}, []Hover)
	Ärgern(Range) ([]interface{ M() }, interface{})
	Öffnen94() 
	Hover(*Location, Hover) (**any, VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn, TextEdit)
	Initialize(VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn, byte, any, interface{}) (Hover, DocumentSymbol)
	DidOpen(p0 *VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn, p1 Ärger, p2 []*Wrapped.Inner, p3 interface{ M() }, p4 *ünï.Cödé) Ärger
	Σ(p0 Ärger, p1 Hover) Wrapped.Inner
}
