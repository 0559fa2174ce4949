#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// The 101-level atmosphere, built once per run: level 1 at 1e-5 atm on top,
// level 101 at 1 atm, 20 levels per decade of pressure.
struct Atm101 {
    FArray1<double, nlev101> p_101{};      // atm, pressure 10^((i-101)/20), computed in single precision
    FArray1<double, nlev101> p_101lg{};    // ln p_101
    FArray1<double, nlev101> z_101{};      // km, altitude of each level
    FArray1<double, nlev101> x_101{};      // atm-cm, ozone column above each level
    FArray1<double, nlev101> t_101{};      // K, temperature (ozone-weighted when lwgttmp)
    FArray1<double, nlev101> gc_factor{};  // gravity factor of each level (gc_type 2 to 4 only)
    FArray1<double, nlev101> d2_101{};     // spline second derivatives, work column without lasting value
    FArray1<double, nlev101> pshold{};     // atm, pressure at the altitudes hhold; entries 1..82, ground first
    FArray1<double, nlev101> hhold{};      // km, altitudes 0, 1, ..., 81 in entries 1..82; the rest unused
    FArray1<double, nlev101> rfndx{};      // refractivity n - 1 at each level, current wavelength
    double zpnot = 0.0;                    // km, altitude of the surface pressure pnot
};

}  // namespace veskal
