/*
 * Defines output(), declared in phases.h, with an empty body.
 */
#include "phases.h"

void output() {}
