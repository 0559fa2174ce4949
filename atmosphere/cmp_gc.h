#pragma once
#include "atm_101.h"
#include "consts.h"
#include "io/io.h"
#include "switches.h"

namespace veskal {

// Gravity factor of the 101 levels, gc_factor(i) = G(i)/p_101(i) with
//   G(i) = integral from 0 to p_101(i) of (1 + z(p)/r)^2 dp,
// the pressure-weighted mean of (1 + z/r)^2 over the column above the level,
// for gc_type 2 (altitude linear in ln p between neighbouring levels, the top
// layer's law continued to p = 0), 3 (z = -6.95 ln p, normalised to 1 at
// 1 atm) or 4 (z = -6.95 ln p).
void cmp_gc(Io& io, Atm101& atm_101, const Switches& switches, const Consts& consts);

// Gravity factor at pressure p (atm): natural cubic spline of gc_factor
// against ln p, built in the work column d2_101 on every call.
double interp_gc(Io& io, Atm101& atm_101, double p);

// The two steps of interp_gc, for a caller that needs the factor at many
// pressures in a row: the spline into d2_101 once, then its value at each
// pressure (the same values as interp_gc, while d2_101 is left alone).
void set_gc_spline(Io& io, Atm101& atm_101);
double gc_spline_value(Io& io, const Atm101& atm_101, double p);

// F = (1 + k (c - u) + k)^2 + k^2 with k = H/R. For z = H (c - ln p) and
// p = e^u, p F is an antiderivative in p of (1 + z/R)^2.
double introvrzprsqr(double c, double u, double R, double H);

}  // namespace veskal
