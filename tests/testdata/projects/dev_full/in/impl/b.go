package lspimpl

// No parameters at all: treated like empty names.
func (s *Server) exit() {}

func (s *Server) lower(y int, _ string) *int { return nil }

func (s *Server) nothing() {}

func (s *Server) any(b []byte, _ []interface{}) (interface{}, error) { return nil, nil }
