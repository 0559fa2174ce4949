#pragma once
// The layered refractivity model of the refracted ray tracer: the level grid,
// the search for the layer that holds an altitude, and the exponential model
// of refractivity within a layer.

#include <span>

#include "consts.h"
#include "farray.h"
#include "parameter.h"

namespace veskal {

// A level grid of the ray tracer: the 487 spherical levels or the 101 profile
// levels, level 1 on top, altitudes strictly decreasing; layer k lies between
// level k (upper) and level k + 1 (lower). Each layer carries its exponential
// model twice, formed by rfscal from the upper level first (the model of the
// layer that holds a point) and from the lower level first (the model of a
// layer that a rising ray crosses whole): the two differ in the last bits,
// and each use keeps the one it is formed with. They depend only on the grid,
// so they are made once per grid (set_rfgrid), not once per ray, and so are
// the indices of refraction at which a ray crossing a layer whole evaluates
// the lower-first model.
struct Rfgrid {
    int nlev = 0;                    // levels in use
    FArray1<double, nmax> zlev{};    // km, altitude of each level, top first
    FArray1<double, nmax> rflev{};   // refractivity n - 1 at each level
    FArray1<double, nmax> hrf{};     // km, scale length of layer k, upper level first (0: constant layer)
    FArray1<double, nmax> rf0{};     // refractivity of that model at altitude 0
    FArray1<double, nmax> hrf_up{};  // km, scale length of layer k, lower level first
    FArray1<double, nmax> rf0_up{};  // refractivity of that model at altitude 0
    FArray1<FArray1<double, 3>, nmax> np_up{};  // index 1 + N of that model at the three points of a ray crossing layer k (segment_point)
};

// The layer models of grid levels 1..nlev, whose zlev and rflev are set.
void set_rfgrid(Rfgrid& grid, int nlev, const Consts& consts);

// The interval (klo, khi = klo + 1) of the monotonic table xa(1..n) that
// holds x. A value outside the table gets the end interval on its side, and
// a value within eps of an interior point xa(k) gets (k, k + 1), the interval
// that starts there.
void findex(std::span<const double> xa, int n, double x, int& klo, int& khi, const Consts& consts);

// Exponential model N(z) = rf0 exp(z/Hrf) of a layer through the
// refractivities N1, N2 at its levels z1, z2. A layer whose refractivity does
// not fall with altitude (Hrf > -eps), or whose level values are equal or
// zero, is held constant at N1: Hrf = 0, rf0 = N1.
void rfscal(double N1, double N2, double z1, double z2, double& Hrf, double& rf0, const Consts& consts);

// N(z) of the layer model (Hrf, rf0); rf0 in a constant layer.
double rfintp(double Hrf, double rf0, double z, const Consts& consts);

// N(z) of the model of layer k of the grid (upper level first).
inline double layer_rf(const Rfgrid& grid, int k, double z, const Consts& consts) {
    return rfintp(grid.hrf(k), grid.rf0(k), z, consts);
}

// N(z) of the model of the grid layer that holds z (findex); 0 at or above the
// top level.
double grid_rf(const Rfgrid& grid, double z, const Consts& consts);

}  // namespace veskal
