#pragma once
// Contribution functions: how much of the black-surface intensity along each
// view direction comes from each model level, per unit of ln pressure.

#include "solver/itrate.h"

namespace veskal {

// Fills ccontrb(j, im, k) = (dI/d ln p)/I at every model level j = 1..incp1
// for every scan angle im and azimuth k of the solar zenith angle isza, from
// the closed source functions (slot 4 of the six histories zma1, zma2, zma3,
// zma4, ej1, ej2) and the total intensities totint that evalit formed from
// them. With the line-of-sight direct beam (ipsudo 2) its correction czsing
// enters the diagonal and both harmonics, as in the intensities.
void contrb(const History* z, int isza, int incp1, EvalRecords& rec);

}  // namespace veskal
