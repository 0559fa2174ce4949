#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Contribution functions of the current solar zenith angle:
// (dI/d ln p)/I at each model level, per scan angle and azimuth.
struct Ccontrb {
    FArray3<double, nlev, nscanmx, nazmx> ccontrb{};  // ccontrb(j, im, k), dimensionless
};

}  // namespace veskal
