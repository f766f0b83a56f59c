package util

type Level int

type Options struct{ Verbose bool }
