package protocol

import "context"

type Server interface {
	foobar() error
	Foobar() error
	FooBar() error
	Foo() error
	foo(x int) error
	Foo(y string) error
	_private() error
	Zeta() error
	A() error
}
