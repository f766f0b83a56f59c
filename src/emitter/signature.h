// Signature assembly: the texts of a stub's parameter list, forwarding
// arguments and results, built from each record's types and names.
#pragma once

/// Completes Param, Invoke and Result of every record of types, in list
/// order. Stops the run, before anything is built, at the first record whose
/// implementation names fewer parameters than the method declares.
void assemble();
