#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Harmonic source functions integrated along each view direction, current
// solar zenith angle, per scan angle and azimuth (times q2 with depolarisation).
struct Czfunc {
    FArray2<double, nscanmx, nazmx> ej1top{};  // first harmonic (m = 1)
    FArray2<double, nscanmx, nazmx> ej2top{};  // second harmonic (m = 2)
};

}  // namespace veskal
