package lspimpl

// No parameters at all: treated like empty names.
func exit() {}

func lower(y int, _ string) *int { return nil }

func nothing() {}

func (s *Server) any(b []byte, _ []interface{}) (interface{}, error) { return nil, nil }
