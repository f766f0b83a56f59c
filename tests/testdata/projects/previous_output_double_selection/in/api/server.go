package protocol

type Server interface {
	Get(Wrapped.Inner) error
}
