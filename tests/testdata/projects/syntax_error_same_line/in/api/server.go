package protocol

func f() { x := := ; y }
