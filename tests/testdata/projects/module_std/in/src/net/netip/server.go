package netip

type Server interface {
	Lookup(host string) (Addr, error)
}

type Addr struct{}
