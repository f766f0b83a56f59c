package p

func (l List[T]) Len() int { return 0 }
