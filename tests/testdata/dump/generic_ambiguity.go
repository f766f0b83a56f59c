// "type A [" starts either an array type or a list of type parameters.
package generic

const N, M = 2, 3

type (
	Array      [N]int
	Product    [N * M]int
	Sum        [N + M]int
	Call       [len(x)]int
	Paren      [(N)]int
	Ptr        [P *C]int
	PtrComma   [P *C,]int
	PtrUnion   [P *C | D]int
	PtrSlice   [P *[]int]int
	Conv       [P (C)]int
	ConvComma  [P (C),]int
	ConvSlice  [P ([]int)]int
	Union      [P C | D]int
	UnionComma [P C | D,]int
	Tilde      [P ~int]int
	TildeUnion [P C | ~int]int
	Iface      [P interface{}]int
	Slice      [P []int]int
	Mapped     [P map[int]int]int
	Chan       [P chan int]int
	Func       [P func()]int
	Two        [P, Q any]int
	Qualified  [P pkg.C]int
	Instance   [P C[int]]int
	Instance2  [P C[int, string]]int
	Ellipsis   [...]int
	Empty      []int
	Star       [*P]int
	Paren2     [P ((C))]int
)

func Interfaces() {
	type I interface {
		int | string
		~[]byte
		fmt.Stringer
		List[int]
		pkg.L[int, string]
		m[int]
		n[a, b]
		*T | []int
		~int | Number
		Method(List[int]) Pair[int, int]
	}
}
