package lspimpl

import "context"

var _ context.Context

func (o other) changeCloseHover(x error, x ǅ) {}

func closeTypeHighlight(_ [6]Position, x float64) {}

func completion(params *json.RawMessage, params [2][1]byte, ctx pkg.Sub, a3 uint32) {}

func (o other) foldingFormatting(a0 uint32, a1 DocumentURI, ctx *_x, x pkg.Item) {}

func implementation(_ ǅ) {}

func initClose(a0 [7]bool, x TextEdit) {}

