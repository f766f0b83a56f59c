package api

type Length int
