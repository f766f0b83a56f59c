package other

type Sixth int
