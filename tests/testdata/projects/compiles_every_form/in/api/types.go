package protocol

// Declared in a second file of the package.
type (
	Label  = string
	Grid   [N][N]Kind
	Alias  = Grid
	Ref    *Point
	Events []Event
)

type Handler Counter

type Counter int64
