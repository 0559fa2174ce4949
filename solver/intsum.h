#pragma once
// The ground's contribution for every surface albedo, in closed form.

#include "solver/itrate.h"

namespace veskal {

// Adds a Lambert ground of each albedo of contrl to the black-surface results
// of the solar zenith angle isza: buff4 (I_l, I_r, their sum, the signed
// degree of polarisation) and totals. Its debug lines (jprint(1)) are written
// only when `write_debug` is set.
void intsum(int isza, EvalRecords& rec, bool write_debug = true);

}  // namespace veskal
