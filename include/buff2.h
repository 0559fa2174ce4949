#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// History of the evaluations of the current solar zenith angle, for the
// iteration file: evaluation itz = 1 first order, 2..itmax+1 after each sweep,
// itmax+2 the closed solution. Sized for nevmx evaluations (any sweep count up
// to nswpmx), not just 14, so a long iteration never writes past the end.
struct Buff2 {
    FArray3<double, nevmx, nscanmx, nazmx> e0za{};  // ei0 of evaluation itz, per scan angle and azimuth
    FArray3<double, nevmx, nscanmx, nazmx> ez1{};   // ei1 of evaluation itz
    FArray3<double, nevmx, nscanmx, nazmx> ez2{};   // ei2 of evaluation itz
    FArray1<double, nevmx> ggz{};                   // gg of evaluation itz
};

}  // namespace veskal
