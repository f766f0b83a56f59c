package p

func f() { switch { default } }
