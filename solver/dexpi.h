#pragma once
// Exponential integrals and the Rayleigh kernels of the angle-integrated
// radiative transfer equation.

#include "consts.h"
#include "depolt.h"
#include "es.h"

namespace veskal {

// Ei(x) for x <= 0, that is -E1(-x); 0 at x = 0 and for x <= -170, where
// E1 underflows in double precision.
double dexpi(double x);

// E1..E6 of h = |t1 - t2| into es(7..12) and the five point-kernel values at
// that optical distance into es(13..17).
void dexpk(double t1, double t2, const Depolt& depolt, const Consts& consts, Es& es);

// As dexpk, but es(13..17) hold the kernels averaged over distances in
// [0, h] (the layer-mean kernels of a layer next to the receiving level,
// where the point kernel is singular). t1 and t2 must differ.
void dexpk1(double t1, double t2, const Depolt& depolt, const Consts& consts, Es& es);

}  // namespace veskal
