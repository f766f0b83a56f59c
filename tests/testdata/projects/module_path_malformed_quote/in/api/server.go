package protocol

type Server interface {
	Hover(x int) error
	Exit() error
}
