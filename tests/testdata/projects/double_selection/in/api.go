package protocol

type Server interface {
	Apply(Foo.Bar) error
	Before() error
}
