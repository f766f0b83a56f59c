package protocol

import "context"

type Server interface {
	Do_It9(DocumentSymbol, Location, []context.Context, Ärger) ünï.Cödé
	résumé(p0 TextEdit, p1 URI, p2 DocumentSymbol, p3 Location, p4 _x) ([]interface{}, bool, Range)
	DidOpen49() time.Duration
	Exit(q, p0 VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn, p1 DocumentSymbol, p2 URI, p3 []int, p4 Range) ([]Δelta, *interface{})
	foo66(io.Reader, interface{}, string, []ßtate) []json.RawMessage
	résumé85(interface{ M() }, [9]Hover) (ünï.Cödé, float64, ünï.Cödé)
	Initialize() (interface{ M() }, io.Reader, ünï.Cödé)
	Hover88(VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn) (float64, DocumentSymbol)
}
