package protocol

type Server interface{ A() error }
