// Signature assembly: the texts of a stub's parameter list, forwarding
// arguments and results, built from each record's types and names.
#pragma once

/// Completes Param, Invoke, Result and Unimplemented of every record of
/// types that gets a stub (Written empty), in list order. A parameter of an implementation that is unnamed,
/// "_" or "s" is forwarded as argN (N its position, "_" appended while the
/// implementation already uses that name); a variadic one as "name...".
/// Unimplemented returns the zero values and notImplemented("Name") when the
/// last result is written error, any or interface{}, and panics with that
/// error otherwise. Stops the run, before anything is built, at the first
/// record without Written whose implementation names fewer parameters than
/// the method declares.
void assemble();
