//go:build ignore

// A generator run with go run, never built with the package.
package main

func (s *Server) hover(x int) {}

func main() {
