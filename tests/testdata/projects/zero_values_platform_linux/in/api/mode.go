//go:build !windows

package api

type Mode string
