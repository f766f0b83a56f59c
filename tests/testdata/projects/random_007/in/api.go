package protocol

import "context"

type Server interface {
	Ärgern64([]json.RawMessage, []int, VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn, ünï.Cödé) (Hover, Hover)
	Σ36(p0 Location, p1 DocumentSymbol, p2 Range, p3 DocumentSymbol) (io.Reader, Δelta)
	Initialize() DocumentSymbol
	Ärgern(q, p0 interface{}, p1 context.Context) ([]Range, []*[6]json.RawMessage, time.Duration)
	Do_It(interface{}, *[][]any) (*[][]error, Δelta, Range)
	Shutdown() Ärger
	Ärgern51(p0 Range, p1 uri, p2 **[]interface{ M() }) 
	Hover(DocumentSymbol, int, []*Ärger, Δelta) (io.Reader, interface{ M() }, context.Context)
	Shutdown82() (context.Context, error, error)
	Σ78(p0 DocumentSymbol, p1 ßtate, p2 byte) io.Reader
	Shutdown36(p0 *Location, p1 []json.RawMessage, p2 float64, p3 Δelta) (Δelta, TextEdit)
	Öffnen(interface{ M() }, VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn) 
}
