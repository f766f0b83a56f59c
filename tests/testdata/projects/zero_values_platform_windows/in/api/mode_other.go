//go:build windows

package api

type Mode [2]byte
