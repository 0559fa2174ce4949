#pragma once
#include <span>

#include "io/io.h"
#include "switches.h"

namespace veskal {

// Ozone-weighted temperature of the levels plg(1..n) (ln pressure, top
// first): the trapezoidal mean of t weighted by the ozone column
// x = exp(xlg) above each level, into w(1..n). With jprint(6) = 1 its table
// goes to standard output.
void cmptwgt101(Io& io, const Switches& switches, std::span<const double> plg, std::span<const double> t,
                std::span<const double> xlg, int n, std::span<double> w);

// Ozone-weighted temperature of the 101 levels from the layer levels: the
// natural spline of the layer values tl(1..nl) against their ln pressures
// pl(1..nl) at plg(41..101), and 1.5 K cooler per level above level 41.
// n (101) does not change the bounds.
void cmptwgt11(Io& io, std::span<const double> pl, std::span<const double> tl, int nl, std::span<const double> plg,
               std::span<double> w, int n);

}  // namespace veskal
