// The three phases of a run, called by main in this order, each once.
#pragma once

/// Parses the declaring file, writes the syntax-tree dump, makes the records.
/// The dump may still be being written when it returns (see dump_task.h).
void doTypes();
/// Scans the implementing package and attaches implementations to records.
void doUses();
/// Completes the records and makes the generated file; writes it once the
/// dump is complete.
void output();
