package protocol

import "context"

type Server interface {
	Exit() error
	Names(a, b string) (n int, err error)
	Unnamed(context.Context, *Location) (a, b int)
	Single(x int) *Location
	Ifaces(v interface{ M() }, w interface{}) interface{}
	Arrays(b [4]byte, c [][2]*Location, d []pkg.Item) []Range
	Unicode(a Ärger, b ärger, c _Under, d ǅ, e Ωmega) error
	Qualified(a *pkg.Sub, b **Location, c context.CancelFunc) (pkg.T, error)
}
