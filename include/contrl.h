#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Viewing geometry shared by the geometry and the solver: counts, angles and
// albedos of the deck, with two values set per wavelength and per run.
struct Contrl {
    int nalb = 0;                          // number of surface albedos, at most 11
    int nscan = 0;                         // number of scan angles (copy of NSCAN)
    int nthet = 0;                         // number of solar zenith angles (copy of NTHET)
    int nazim = 0;                         // number of relative azimuths, at most 7
    FArray1<double, nscanmx> scan{};       // degrees, scan angles (copy of SCAN)
    FArray1<double, nazmx> azmth{};        // degrees, relative azimuths
    FArray1<double, nalbmx> alb{};         // surface albedos
    FArray1<double, nthetmx> theta{};      // degrees, solar zenith angles (copy of THETA)
    double coefabs = 0.0;                  // 1/atm-cm, absorption depth at the surface per unit ozone column above it (per wavelength)
    int nsub = 0;                          // sub-layers per one-kilometre spherical shell (6 once set)
};

}  // namespace veskal
