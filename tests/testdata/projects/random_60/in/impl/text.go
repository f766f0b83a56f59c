package lspimpl

import "context"

var _ context.Context

func typeX(*Location, TextEdit, json.RawMessage) {}

func helper46() {}

