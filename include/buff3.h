#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Stokes components for a black surface of the current solar zenith angle, in
// Chandrasekhar's convention (l in the meridian plane of the view direction,
// r perpendicular to it), per scan angle and azimuth.
struct Buff3 {
    FArray2<double, nscanmx, nazmx> eitl0{};  // I_l
    FArray2<double, nscanmx, nazmx> eitr0{};  // I_r
    FArray2<double, nscanmx, nazmx> eitu{};   // U
};

}  // namespace veskal
