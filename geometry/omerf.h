#pragma once
// Chapman function of a ray above the top spherical shell, in the arguments
// its callers hold: mu = cos(chi), the ray's zenith-angle cosine at the top
// shell, r = sqrt(pi X / 2) and y = mu sqrt(X / 2), X the radius of the top
// shell over the scale height of the absorber (chpn and mu*sqchp for air,
// chxn and mu*sqchx for the absorbers). The slant column above the top shell
// is the vertical column times the returned value.

#include "consts.h"
#include "switches.h"

namespace veskal {

// Ch(X, chi) with X = 2 r^2 / pi and chi = acos(mu): by atm8_chapman when
// lusenewomerf is set, else by oldomerf.
double omerf(const Switches& switches, const Consts& consts, double y, double mu, double r);

// omerf of one ray (mu) for two absorbers, (y1, r1) and (y2, r2), what
// depends only on the ray formed once; bit for bit the two calls of omerf.
void omerf_pair(const Switches& switches, const Consts& consts, double mu, double y1, double r1, double y2,
                double r2, double& c1, double& c2);

// The older grazing-incidence approximation: the flat-Earth column
// r e^(y^2) erfc(y) (relative error of order 1/X against the exact function),
// by its four-term asymptotic series for mu >= 0.2 and by the rational fit of
// Abramowitz and Stegun (1964, 7.1.26) below. Returns 0 for r <= 0. A ray
// heading downward (mu < 0) and a ray whose series has stopped converging
// (y^2 <= 3.5, which only a small X reaches for mu >= 0.2) are handed to
// atm8_chapman.
double oldomerf(const Consts& consts, double y, double mu, double r);

}  // namespace veskal
