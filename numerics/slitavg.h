#pragma once
// Average of a tabulated spectrum over the slit of a spectrometer.

#include <span>

#include "io/io.h"

namespace veskal {

// The slit-weighted average of a spectrum x(1..n), y(1..n) (x increasing),
// taken as straight lines between its points and beyond its ends as the
// nearest interval continued, for a slit centred at `center`:
//   slittype 0  rectangle of full width `width`, weight 1/width;
//   slittype 1  triangle of half-width `width` at its base, weight
//               (1 - |center - x|/width)/width.
// Either weight integrates to 1 over the slit, so a constant spectrum averages
// to that constant and a straight line to its value at the centre.
//
// Returns 0 after a line on standard output for a slit wholly above or below
// the data (or fewer than two points), a width of 0 or less, or a slit type
// other than 0 and 1.
double slitavg(Io& io, std::span<const double> x, std::span<const double> y, int n, double center,
               double width, int slittype);

}  // namespace veskal
