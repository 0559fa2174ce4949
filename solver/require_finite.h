#pragma once
// A result that is not a number never reaches a result file: whatever input
// led to it, the run stops with a message naming the result, the wavelength
// and the solar zenith angle, before the value is written.

#include <cmath>
#include <string_view>

#include "io/io.h"

namespace veskal {

// Ends the run (status 1) after the message. `what` names the result; k and
// l are its scan angle and azimuth numbers (0 when it has none); `sza` is the
// solar zenith angle in degrees, or null for a result of the surface problem,
// which every angle of the wavelength shares.
[[noreturn]] void stop_non_finite(Io& io, std::string_view what, int k, int l, double value, double wavlen,
                                  const double* sza);

inline void require_finite(Io& io, std::string_view what, int k, int l, double value, double wavlen,
                           const double* sza) {
    if (!std::isfinite(value)) stop_non_finite(io, what, k, l, value, wavlen, sza);
}

}  // namespace veskal
