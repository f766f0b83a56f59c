package lspimpl

import "time"

func (s *Server) Wait(d time.Duration) error { return nil }

// Unexported, or of another name: not written.
func (s *Server) Hovers() error { return nil }
