#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Kernel matrix of the current wavelength: kmat(j, c, m) is the weight of the
// source function of level j in component c of the scattered source at level m.
// Components 1..3: elements (1,1), (1,2) = (2,1), (2,2) of the azimuth-
// independent 2x2 block; 4: first azimuthal harmonic; 5: second. For a row m
// the 5 x 202 block is contiguous, the layout the iteration sums walk.
struct Kmat {
    FArray3<double, nlev, ncomp, nlev> kmat{};  // dimensionless weights (Rayleigh-depth quadrature times kernel)
};

}  // namespace veskal
