#pragma once
// The ground's contribution for every surface albedo, in closed form.

#include "solver/itrate.h"

namespace veskal {

// Adds a Lambert ground of each albedo of contrl to the black-surface results
// of the solar zenith angle isza: buff4 (I_l, I_r, their sum, the signed
// degree of polarisation) and totals.
void intsum(int isza, EvalRecords& rec);

}  // namespace veskal
