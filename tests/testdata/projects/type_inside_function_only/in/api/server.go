package protocol

func f() {
	type Server interface {
		Exit() error
	}
}
