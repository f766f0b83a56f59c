package protocol

//line abcd.go:5
type Server interface {
	Hover(x int) error
	Exit( error
}

/*line ef]0;title.go:9:3*/var x = )
