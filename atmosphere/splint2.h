#pragma once
#include <span>

#include "io/io.h"

namespace veskal {

// Value y and first derivative dydx at x of the spline that `spline` built
// for the table xa(1..n), ya(1..n) with second derivatives y2a and the same
// coordinate `code`. Bracketing, coordinate codes, the exact-knot return and
// the stop on two equal bracketing abscissae (" bad xa input" to the listing
// file, stream 23) are those of `splint`.
//
// dydx is dY/dX in the coordinates of the code (for code 0 the derivative of
// the cubic itself; for the straight-line codes the slope of the line). At a
// knot hit exactly, y is the knot's ordinate and dydx the spline's derivative
// there, taken on the interval that starts at the knot.
void splint2(Io& io, std::span<const double> xa, std::span<const double> ya, std::span<const double> y2a, int n,
             double x, double& y, double& dydx, int code);

}  // namespace veskal
