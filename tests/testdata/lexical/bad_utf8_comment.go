package p
// í € surrogate
