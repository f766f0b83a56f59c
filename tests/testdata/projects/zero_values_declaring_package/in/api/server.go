package protocol

// Each result's zero value comes from the first declaration of its name: in
// this file, then in the files of this directory that go build compiles with
// it, in name order. The others are passed over, unreadable ones included.
type Server interface {
	A() (First, Second, Third, Fourth, Fifth, Sixth, Seventh, error)
}

type First struct{}
