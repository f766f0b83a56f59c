package protocol

type Server interface{}
