#pragma once
// Apparent solar zenith angle of a point of a refracting atmosphere.

#include "consts.h"
#include "geometry/raytrace.h"
#include "geometry/rfscal.h"
#include "io/io.h"

namespace veskal {

// Starting value of the run's tolerance dbendmin (rad, 0.001 degrees).
inline constexpr double dbendmin_initial = 1.7453292e-5;

// For the point at altitude zst (km, at or below the top of the grid) and the
// true solar zenith angle tht0 (rad): lshadow 1 when the Earth hides the sun
// from it (thtap = tht0, path the grazing ray from the lowest level up to the
// point), else 0 with thtap, the apparent solar zenith angle, the local
// zenith angle in which a refracted ray leaves the point to reach space
// travelling toward the sun, and path that ray up to the top of the grid.
//
// dbendmin (rad) is the run's tolerance of the search and its margin at the
// edge of the shadow: it starts at dbendmin_initial, and each call raises it
// to the discrepancy between the traced and the analytic apparent angle of
// the shadow's edge when that is larger. With debug the steps of the search
// go to standard output.
void refracray(double zst, double tht0, double R, const Rfgrid& grid, double& thtap, Raypath& path, int& lshadow,
               bool debug, double& dbendmin, const Consts& consts, Io& io);

}  // namespace veskal
