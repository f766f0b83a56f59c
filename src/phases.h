// The three phases of a run, called by main in this order, each once.
#pragma once

/// Parses the declaring file, writes the syntax-tree dump, makes the records.
void doTypes();
/// Scans the implementing package and attaches implementations to records.
void doUses();
/// Completes the records and makes the generated file.
void output();
