#pragma once
// Interpolation of a table to any number of output abscissae: Akima's local
// cubic (Akima 1970, J. ACM 17, 589), optionally in logarithmic coordinates,
// with an optional bound against overshoot, or straight lines between the two
// bracketing points. Each Akima piece depends on the six nearest table points
// only, so a kink or a step in the data does not ripple through the table.
//
// Arrays are the caller's, indexed from 1 (element 1 is the span's first).
// The abscissae are strictly monotonic, increasing or decreasing.
//
//   mode  interpolant   coordinates X, Y   result
//   0     Akima cubic   x, y               Y
//   1     Akima cubic   ln x, y            Y
//   2     Akima cubic   x, ln y            exp Y
//   3     Akima cubic   ln x, ln y         exp Y
//   4     straight line x, y               Y
//   5     straight line ln x, ln y         exp Y
//   6     straight line x, ln y            exp Y

#include <span>

#include "io/io.h"

namespace veskal {

// Interpolates the table x(1..n), y(1..n) to xout(1..nout), results into
// yout(1..nout). ndim and noutdim (the declared sizes) are accepted and not used.
//
// isort != 0: first sorts the table into increasing abscissae in the caller's
// arrays; two equal abscissae each write "2 abcissa points are the same" and
// the abscissa to standard output, and then the run stops.
//
// mode: starts every output point at its value on entry; where a logarithm
// would meet a value <= 0 in the points that the output point uses, that point
// falls back (1 -> 0; 2 -> 0; 3 -> 2, 1 or 0; 5 and 6 -> 4). On return `mode`
// holds the mode used for the last output point.
//
// ibound != 0 (Akima modes): a cubic value below both bracketing ordinates,
// or above both, is replaced by the straight-line value in the same coordinates.
//
// Stops the run for a mode outside 0..6, or a table shorter than the mode
// needs (4 points for the Akima modes, 2 for the straight lines).
void smooth(Io& io, std::span<double> x, std::span<double> y, int n, int ndim, int isort,
            std::span<const double> xout, std::span<double> yout, int nout, int noutdim, int& mode, int ibound);

}  // namespace veskal
