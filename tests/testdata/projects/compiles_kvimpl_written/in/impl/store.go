package kvimpl

import (
	"context"
	"io"

	"example.com/kv/api"
)

type Server struct {
	m map[api.Key][]byte
}

var _ api.Server = (*Server)(nil)

func notImplemented(name string) error { return nil }

func (s *Server) get(ctx context.Context, key api.Key) ([]byte, error) { return s.m[key], nil }

// A plain function of the implementation's name implements nothing.
func put(key api.Key, value []byte) {}

// Written by hand: left alone, and io is imported only here.
func (s *Server) Dump(w io.Writer) error { return nil }
