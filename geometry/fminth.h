#pragma once
// Tangent altitude of a descending refracted ray.

#include "consts.h"
#include "geometry/rfscal.h"

namespace veskal {

// zmin, the altitude (km) at which the ray that leaves altitude z with the
// local zenith angle th1 (rad, beyond pi/2 for a descending ray) turns
// horizontal in the layer model of the grid, where its invariant
// c = (1 + N(z)) (R + z) sin(th1) equals (1 + N) (R + zmin). A ray whose
// invariant lies below that of the lowest level meets the ground there:
// zmin is then the altitude of the lowest level.
void fminth(const Rfgrid& grid, double z, double th1, double R, double& zmin, const Consts& consts);

}  // namespace veskal
