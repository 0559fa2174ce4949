#pragma once
// The state of one run: every shared record and the run-wide result arrays,
// owned by the run and handed down to the routines by reference. A test builds
// a fresh Run to start from the initial values.

#include "cfilenames.h"
#include "in.h"
#include "switches.h"

namespace veskal {

struct Run {
    Switches switches;
    Cfilenames cfilenames;
    In in;
};

}  // namespace veskal
