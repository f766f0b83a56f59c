#include "phases.h"

void doTypes() {}
