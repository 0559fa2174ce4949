#pragma once
// Direct solar beam in a spherical atmosphere, and the interpolation of slant
// depths from the spherical levels onto the model levels that it shares with
// the spherical line of sight.

#include "chpmn.h"
#include "consts.h"
#include "farray.h"
#include "io/io.h"
#include "out.h"
#include "parameter.h"
#include "switches.h"
#include "thkns.h"

namespace veskal {

// Transmission trbeam(1..incp1) of the direct solar beam from the top of the
// atmosphere to each model level for the solar zenith angle sza (degrees) at
// the observed ground point, and the direct flux fs of out at the surface for
// a unit flux at the top. The straight solar ray to each spherical level above
// the ground point is summed through the shells of slant (h, ps, s, lmax and
// chpmn) plus the Chapman column above the top shell, then carried onto the
// model levels through the spline of ln slant depth against ln vertical depth
// xs. With the sun below the horizontal (sza above 90 degrees) the ray to a
// level first dips to its tangent point and rises again, and a level whose
// ray meets the ground is in the Earth's shadow: its transmission is 0, and
// fs is 0. Debug tables to stream 33 when jprint(7) is 1.
void firstz(const FArray1<double, nmax>& h, const FArray1<double, nmax>& ps, FArray1<double, nlev>& trbeam,
            double sza, double s, int lmax, int incp1, const Chpmn& chpmn, const Thkns& thkns,
            const Switches& switches, const Consts& consts, Out& out, Io& io);

// The interval of the spherical levels 1..n that holds the ln vertical depth
// x, the i with xs(i) < x <= xs(i + 1); a depth above level 1 takes the first
// interval and one below level n the last, their cubics extended. `hint` is
// the interval of the previous, shallower model level: a downward walk over
// increasing depths moves on from it, and any other depth is searched for.
int shell_interval(const FArray1<double, nmax>& xs, int n, double x, int hint);

// The cubic of interval i of a spline made by splset on the abscissae xs:
//   S = c1 A^3 + c2 B^3 + c3 A + c4 B,  A = xs(i + 1) - x, B = x - xs(i)
double shell_cubic(const FArray1<double, nmax>& xs, const FArray2<double, 4, nmax>& cof, int i, double x);

}  // namespace veskal
