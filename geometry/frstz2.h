#pragma once
// Direct solar beam in a plane-parallel atmosphere.

#include "consts.h"
#include "farray.h"
#include "parameter.h"
#include "thkns.h"

namespace veskal {

// Transmission trbeam(1..incp1) of the direct solar beam from the top to each
// model level for the solar zenith angle sza (degrees), and the direct flux
// fs at the surface for a unit flux at the top (mu0 trbeam(incp1)).
void frstz2(FArray1<double, nlev>& trbeam, double sza, double& fs, int incp1,
            const Thkns& thkns, const Consts& consts);

}  // namespace veskal
