package protocol

type Server interface {
	Exit() error
}
