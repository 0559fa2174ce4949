#pragma once
// Direct solar beam at the points where a slanted line of sight crosses the
// model levels.

#include "chpmn.h"
#include "consts.h"
#include "farray.h"
#include "io/io.h"
#include "out.h"
#include "parameter.h"
#include "switches.h"
#include "thkns.h"

namespace veskal {

// Transmission T(1..incp1) of the direct solar beam from the top of the
// atmosphere to the point where the straight line of sight leaving the ground
// point at the scan angle `scan` (degrees from the zenith), in the relative
// azimuth `azm` (degrees), crosses each model level, for the solar zenith
// angle sza (degrees) at the ground point; and the direct flux fs of out at
// the surface, max(0, cos sza) T(incp1). The crossing point at level i lies
// the Earth-central angle beta = scan - asin(sin(scan)/h(i)) from the ground
// point, where the sun stands at the zenith angle whose cosine is
//   mu0i = mu0 cos(beta) - sin(beta) sin(sza) cos(azm).
// The solar ray through each point is summed through the shells as in firstz,
// with the same rules for a sun below the local horizontal (the path down to
// the tangent point and back) and for the Earth's shadow (a level whose ray
// meets the ground, and every level below it, gets no beam). The top model
// level, at pressure 0, gets the whole beam while the sun stands at or above
// the horizon of the ground point, and below it that of the top spherical
// level's crossing point. With a scan angle of 0 the result is firstz's
// trbeam to the last bit.
void firstzmuop(const FArray1<double, nmax>& h, const FArray1<double, nmax>& ps, FArray1<double, nlev>& T, double sza,
                double s, int lmax, int incp1, double scan, double azm, const Chpmn& chpmn, const Thkns& thkns,
                const Switches& switches, const Consts& consts, Out& out, Io& io);

}  // namespace veskal
