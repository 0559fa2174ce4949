#pragma once
// Direct solar beam in a spherical atmosphere, and the pieces of it that the
// beam along each line of sight and the spherical line of sight share: the
// shell sums of straight rays, the Chapman columns above the top shell and
// the interpolation of slant depths from the spherical levels onto the model
// levels.

#include "chpmn.h"
#include "consts.h"
#include "farray.h"
#include "numerics/vector_path.h"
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
// fs is 0; the top model level (pressure 0) then gets the beam of the top
// spherical level, none once the whole column is in the shadow. Debug tables
// to stream 33 when jprint(7) is 1.
void firstz(const FArray1<double, nmax>& h, const FArray1<double, nmax>& ps, FArray1<double, nlev>& trbeam,
            double sza, double s, int lmax, int incp1, const Chpmn& chpmn, const Thkns& thkns,
            const Switches& switches, const Consts& consts, Out& out, Io& io);

// Debug table of a direct beam on stream 33: the direct flux fs at the
// surface, then each model level's number, transmission and vertical depth.
void beam_table(Io& io, double fs, const FArray1<double, nlev>& trbeam, const Thkns& thkns, int incp1);

// The interval of the spherical levels 1..n that holds the ln vertical depth
// x, the i with xs(i) < x <= xs(i + 1); a depth above level 1 takes the first
// interval and one below level n the last, their cubics extended. `hint` is
// the interval of the previous, shallower model level: a downward walk over
// increasing depths moves on from it, and any other depth is searched for.
int shell_interval(const FArray1<double, nmax>& xs, int n, double x, int hint);

// The cubic of interval i of a spline made by splset on the abscissae xs:
//   S = c1 A^3 + c2 B^3 + c3 A + c4 B,  A = xs(i + 1) - x, B = x - xs(i)
double shell_cubic(const FArray1<double, nmax>& xs, const FArray2<double, 4, nmax>& cof, int i, double x);

// The shell part of the slant depth from the top shell down to each level
// i = 1..n along the straight ray through level i whose impact parameter is
// rho(i) <= h(i) (Earth radii), s dxs(j + 1) being shell j's depth per unit
// path:
//   sum(i) = sum_{j < i} s dxs(j + 1) (sqrt(h(j)^2 - rho(i)^2) - sqrt(h(j + 1)^2 - rho(i)^2))
// Several rays at a time, one per vector lane, bit for bit the single-ray
// sums; the widest path unless one is given.
void shell_sums(const FArray1<double, nmax>& h, const FArray1<double, nmax>& dxs, double s,
                const FArray1<double, nmax>& rho, int n, FArray1<double, nmax>& sum);
void shell_sums(VectorPath path, const FArray1<double, nmax>& h, const FArray1<double, nmax>& dxs, double s,
                const FArray1<double, nmax>& rho, int n, FArray1<double, nmax>& sum);

// For a ray that reaches level i climbing out of its tangent point (the sun
// below the local horizontal there, the tangent radius rho not below the
// ground): sum plus the path below level i down to the tangent point and up
// again, shell by shell, the shell holding the tangent point taken down to it.
double add_tangent_path(const FArray1<double, nmax>& h, const FArray1<double, nmax>& dxs, double s, double rho, int i,
                        int lmax, double sum);

// Chapman columns above the top shell (radius h1) of a ray of impact
// parameter rho: air, for the Rayleigh depth ps(1) above the top level, and
// absorbers, for the rest dxs(1) - ps(1) of its total depth.
struct TopColumns {
    double air;       // slant-to-vertical factor of the air above the top level
    double absorber;  // the same for the absorbers above the top level
};
TopColumns top_columns(double rho, double h1, const Chpmn& chpmn, const Switches& switches, const Consts& consts);

// The not-a-knot spline cofx of ln slant depth lnzs against ln vertical depth
// xs over the lit spherical levels 1..lit; false, and no spline, with fewer
// than four lit levels.
bool beam_spline(Io& io, const FArray1<double, nmax>& xs, const FArray1<double, nmax>& lnzs, int lit,
                 FArray2<double, 4, nmax>& cofx);

// Transmission T(1..incp1) of the model levels from that spline, walking down
// the spherical intervals (a surface below the bottom level on the last
// cubic). When the levels below lit are in the Earth's shadow (lit < lmax), a
// model level deeper than the lowest lit spherical level gets no direct beam,
// and every level but the top none when there is no spline. The top model
// level, at pressure 0, gets the whole beam while the sun stands at or above
// the horizon of the ground point; with the sun below it (sun_below) it gets
// that of the top spherical level, exp(-exp(lnzs(1))), and none when that
// level is in the shadow too (lit 0).
void beam_walk(const FArray1<double, nmax>& xs, const FArray1<double, nmax>& lnzs,
               const FArray2<double, 4, nmax>& cofx, int lit, int lmax, bool spline_made, bool sun_below,
               const Thkns& thkns, int incp1, FArray1<double, nlev>& T);

}  // namespace veskal
