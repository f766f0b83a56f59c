package protocol

type Client interface {
	Exit() error
}
