#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Correction of the direct solar beam along each slanted line of sight
// (direct-beam geometry 2): the transmission at the point where the line of
// sight of scan angle k and azimuth l crosses model level m, minus the
// transmission of the vertical column at m. Levels beyond incp1 hold no
// meaningful values.
struct Czsing {
    FArray3<double, nlev, nazmx, nscanmx> czsing{};  // czsing(m, l, k): transmission difference, dimensionless
};

}  // namespace veskal
