@package p
