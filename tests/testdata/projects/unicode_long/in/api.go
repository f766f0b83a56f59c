package protocol

import "context"

type Server interface {
	Ärgern(context.Context, *Größe) (Ünits, error)
	Σ(ö ünï.Cödé) []Δelta
	ſtrange(x int)
	TextDocumentSemanticTokensFullDeltaWithAnExtraordinarilyLongName(context.Context, *SemanticTokensDeltaParamsWithAVeryLongTypeName, []*map_ish, [][]interface{}, *[]*[]VeryLongTypeNameForAProtocolStructureThatGoesOnAndOn) (*SemanticTokensDeltaResultWithAnEvenLongerTypeName, []AnotherQuiteLongResultTypeName, error)
}
