#pragma once
// Cubic-spline interpolation of a table, optionally in logarithmic coordinates.
//
// `spline` builds the second derivatives of the interpolating spline and
// `splint` evaluates it; they work as a pair on the same table, the same
// second-derivative array and the same coordinate-code variable. `splset`
// builds the not-a-knot spline of a table as four coefficients per interval.
//
// Arrays are the caller's, indexed from 1 (element 1 is the span's first);
// the abscissae are strictly monotonic, increasing or decreasing.
//
// Coordinate code: the coordinates X(x), Y(y) in which the interpolant is
// built, and its kind; the result is Y, or exp Y where Y = ln y.
//   code  X     Y     interpolant
//   0     x     y     cubic spline
//   1     ln x  y     cubic spline
//   2     x     ln y  cubic spline
//   3     ln x  ln y  cubic spline
//   4..7  as 0..3     straight line between the two bracketing points

#include <span>

#include "io/io.h"

namespace veskal {

// Second derivatives d2Y/dX2 at the n knots, in the coordinates of `code`,
// into y2(1..n). yp1 and ypn are the end slopes dY/dX at x(1) and x(n); a
// slope above 9.9e29 (pass 1e30) makes that end natural (zero curvature).
// Codes 1 and 3 fall back to 0 and 2 when an abscissa is <= 0, then codes 2
// and 3 to 0 and 1 when an ordinate is <= 0; the code used is written back to
// `code`. For the straight-line codes 4..7 y2 is set to zero.
// Stops the run when n < 2 or n > nmax (the size of the work storage).
void spline(Io& io, std::span<const double> x, std::span<const double> y, int n, double yp1, double ypn,
            std::span<double> y2, int& code);

// Value at abscissa `x` of the interpolant that `spline` made with the same
// `code` (x may lie outside the table: the end interval's piece is extended).
// A probed knot hit exactly returns its ordinate unchanged. Two equal
// bracketing abscissae (or n < 2) write " bad xa input" to the listing file
// (stream 23) and stop the run.
void splint(Io& io, std::span<const double> xa, std::span<const double> ya, std::span<const double> y2a, int n,
            double x, double& y, int code);

// The bisection of `splint`, shared with the evaluations that also need the
// slope: brackets x in xa(1..n) (n >= 2), ascending when xa(n) > xa(1), else
// descending, between lo and hi = lo + 1 (the end interval when x lies
// outside the table). Returns k when a probed knot xa(k) equals x exactly
// (lo and hi then hold the bracket reached so far), else 0; the end points
// are never probed.
int splint_bracket(std::span<const double> xa, int n, double x, int& lo, int& hi);

// Not-a-knot cubic spline of the table (third derivative continuous at x(2)
// and x(n-1)) as four coefficients per interval, interval i in
// c(4i-3) .. c(4i), i = 1 .. n-1; for t between x(i) and x(i+1):
//   S(t) = c(4i-3)*(x(i+1)-t)^3 + c(4i-2)*(t-x(i))^3 + c(4i-1)*(x(i+1)-t) + c(4i)*(t-x(i)).
// Stops the run when n < 4 or n > nmax.
void splset(Io& io, std::span<const double> x, std::span<const double> y, std::span<double> c, int n);

}  // namespace veskal
