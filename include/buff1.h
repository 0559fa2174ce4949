#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// History of the evaluations of the current wavelength's surface-reflection
// problem, for the iteration file (itz as in buff2: itmax + 2 evaluations).
// Sized for nevmx evaluations, not just 14, so a long iteration never writes
// past the end.
struct Buff1 {
    FArray2<double, nevmx, 1 + nscanmx> sbtnz{};  // sbtnz(itz, 1) = sb, sbtnz(itz, 1 + k) = tnstr(k) of evaluation itz
};

}  // namespace veskal
