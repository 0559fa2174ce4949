#pragma once
// The parts of the program this build holds. A run whose switches ask for
// one it does not hold is refused before any output file is opened, rather
// than stopping half-way or writing files that lack what was asked for.

#include "cgas2.h"
#include "in.h"
#include "io/io.h"
#include "switches.h"

namespace veskal {

// Writes one line to standard output for every switch setting that needs a
// part this build does not hold, naming the setting and what to set instead,
// and ends the run with status 1 when there is any. The single place that
// knows what is missing: each part that is added removes its lines here.
void require_built(Io& io, const Switches& switches, const In& in, const Cgas2& cgas2);

}  // namespace veskal
