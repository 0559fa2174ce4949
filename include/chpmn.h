#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Spherical shells of the current wavelength (level 1 at 81 km, level lmax at
// the ground) and the Chapman parameters of the atmosphere above the top shell:
// Xp = R_top/H_air and Xx = R_top/H_absorber, R_top the radius of the top
// level and H the scale heights (Chapman 1931).
struct Chpmn {
    double chpn = 0.0;           // sqrt(pi Xp/2), air
    double chxn = 0.0;           // sqrt(pi Xx/2), absorbers, or 0
    double sqchp = 0.0;          // sqrt(Xp/2)
    double sqchx = 0.0;          // sqrt(Xx/2), or 0
    FArray1<double, nmax> xs{};  // ln of the total vertical optical depth above each spherical level
    FArray1<double, nmax> dxs{}; // total vertical optical depth above level 1 (element 1) and of each shell, never below its Rayleigh depth
    double xp = 0.0;             // Chapman parameter Xp of air (kept for reference; the Chapman function takes chpn, sqchp)
    double xx = 0.0;             // Chapman parameter Xx of the absorbers, or 0
};

}  // namespace veskal
