package lspimpl

// Declares no parameters for a method with two: the call s.hover(, ) is refused.
func (s *Server) hover() (*protocol.Hover, error) { return nil, nil }
