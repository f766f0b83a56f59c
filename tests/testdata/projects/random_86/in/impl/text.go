package lspimpl

import "context"

var _ context.Context

func color(a0 Ωmega, a1 [1]Ωmega, x *uint32, x uint32) {}

func declaration(_ interface {
		M(x int) error
	}, x interface{ M() }) {}

func formatting(params []Ärger) {}

func (s *Server) helpResolve(params, ctx0 Ωmega, params, params1 []byte, params Ωmega) {}

func (s *Server) highlight(x bool, x *int, ctx any) {}

func (s *Server) linkCode() {}

func (o other) save(a0 byte, x pkg.Sub, _ **Position) {}

func (s *Server) textSelectionChange(ctx pkg.Sub, params ärger) {}

func (s *Server) typeLens(_ []ärger, _ *uint32) {}

func TextSelectionChange() {}

