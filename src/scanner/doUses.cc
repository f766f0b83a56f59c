#include "phases.h"

void doUses() {}
