#pragma once
// A refracted ray across one layer of the exponential refractivity model.

#include "consts.h"
#include "farray.h"
#include "io/io.h"

namespace veskal {

// coe(j, k): the coefficient of x^(k-1) in the Lagrange basis polynomial L_j
// of the three distinct abscissae x(1..3), 1 at x(j) and 0 at the others.
void quadcoe(const FArray1<double, 3>& x, FArray2<double, 3, 3>& coe);

// The segment of a rising ray of invariant c = (1 + N) (R + z) sin(theta)
// (km) from the altitude za up to zb inside one layer of model (Hrf, rf0):
// dphi, the Earth-central angle it sweeps (rad); x, the ray coordinate
// (1 + N) (R + z) cos(theta) at za, 0.7 za + 0.3 zb and zb; st2, sin(theta)
// at zb; ds, the length (km) of the straight line that leaves za in the
// ray's direction there and ends on the sphere through zb. A segment of no
// extent (zb - za <= eps) sweeps nothing. In a constant layer two lines go to
// standard output, the invariant and the three ray coordinates.
void soltht(double za, double zb, double R, double Hrf, double rf0, double c, double& dphi, FArray1<double, 3>& x,
            double& st2, double& ds, const Consts& consts, Io& io);

// Point i = 1, 2, 3 of the segment from za to zb at which soltht evaluates
// the ray: za, 0.7 za + 0.3 zb (single-precision weights), zb.
double segment_point(double za, double zb, int i);

// soltht for a segment of positive extent (zb - za > eps) whose indices
// 1 + N at its three points (segment_point) are known: np(1..3) as soltht
// forms them from the layer model, which is constant when Hrf > -eps.
void soltht_np(double za, double zb, double R, double Hrf, const FArray1<double, 3>& np, double c, double& dphi,
               FArray1<double, 3>& x, double& st2, double& ds, const Consts& consts, Io& io);

}  // namespace veskal
