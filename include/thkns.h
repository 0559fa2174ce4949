#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Optical-depth grids of the current wavelength: the profile levels (tsl) and
// the model grid of the solver, level 1 the top with zero depth, level incp1
// the surface.
struct Thkns {
    FArray1<double, nlev101> tsl{};  // ln Rayleigh optical depth at the profile levels, gravity factor included
    FArray1<double, nlev> tt{};      // total vertical optical depth at each model level
    FArray1<double, nlev> tts{};     // Rayleigh optical depth at each model level, the grid's vertical coordinate
    FArray1<double, nlev> ttl{};     // ln tt (level 1 never set)
    FArray1<double, nlev> dtsp{};    // trapezoid weight of each level in Rayleigh depth
    FArray1<double, nlev> dtts{};    // half the Rayleigh-depth interval above each level
    FArray1<double, nlev> plev{};    // atm, pressure of each model level
};

}  // namespace veskal
