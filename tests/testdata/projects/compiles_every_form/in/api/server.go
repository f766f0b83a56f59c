// Package protocol declares a server interface that uses every form of
// type a method can have.
package protocol

import (
	"context"
	jsonx "encoding/json"
	io "io"
	"time"
	"unsafe"

	"example.com/forms/internal/go-util/v2"
	yaml "example.com/forms/internal/go-util/v2"
)

const N = 4

type Server interface {
	// One entry per name, in parameters and results.
	Rename(ctx context.Context, oldName, newName string) error
	Split(s string) (head, tail string, err error)
	Unnamed(context.Context, int) (int, error)

	// Every form of the table.
	Arrays(a [32]byte, b [N + 1]int, c [2*N]Kind, d [(N - 1) * 2]bool, e [len("abc")]rune, f [unsafe.Sizeof(N)]int8) [N]Point
	Maps(m map[string][]Point, n map[Kind]map[int]*Point) map[Point]struct{}
	Chans(a chan int, b <-chan Event, c chan<- []byte, d chan (<-chan int)) <-chan error
	Funcs(f func(a, b int) (string, error), g func(int) error, h func(), i func(...Point) (n int)) func() Kind
	Structs(s struct{}, t struct{ A int }, u struct {
		Name  string `json:"name"`
		Score float64
		Point
	}) struct{ X, Y int }
	Ifaces(i interface{ Close() error }, j interface {
		Get(key string) (Point, bool)
		Set(key string, p Point)
	}, k interface{}, l interface{ Named }) interface{ Kind() Kind }
	Parens(x (int), y (*Point), z [](Kind)) (Kind)
	Generics(a Pair[string, Point], b Pair[Kind, []Event]) (Pair[int, int], *Pair[Kind, Kind])
	Qualified(d time.Duration, w io.Writer, m jsonx.RawMessage, l util.Level, o yaml.Options) error
	Variadic(format string, args ...interface{})

	// Results of every kind, without an implementation.
	None()
	OnlyError() error
	OnlyAny() any
	OnlyEmpty() interface{}
	OnlyString() string
	ZeroValues() (int, string, bool, float64, complex64, uintptr, rune, byte, error)
	DeclaredZeros() (Point, Kind, Label, Grid, Pair[int, bool], Alias, Ref, Handler, Events, error)
	Nilable() (*Point, []int, map[int]int, chan int, func(), interface{ M() }, Named, any)
	Composite() ([2]int, struct{ A, B int }, [N]struct{}, any)
	Other() (time.Duration, io.Reader)
}

type Point struct{ X, Y int }

type Kind uint8

type Event struct {
	Name string
	At   time.Time
}

type Named interface{ Name() string }

type Pair[K comparable, V any] struct {
	Key K
	Val V
}

var _ = util.Level(0)
