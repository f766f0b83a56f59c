package api

type Server interface {
	Size() (Length, error)
	Mode() (Mode, error)
}
