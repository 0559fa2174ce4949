#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Attenuation weights and surface kernels of the current wavelength: one
// 202 x 13 table, the level index fastest (columns 1..9 extmu, 10..13 ek4..ek7).
// Only levels 1..incp1 are written.
struct Eks {
    FArray2<double, nlev, nscanmx> extmu{};  // quadrature weight in Rayleigh depth times transmission to the top (to the ground when looking up), per level and scan direction
    FArray1<double, nlev> ek4{};             // downward-flux kernel at the surface, first element: (E2 + E4) dtsp (pure Rayleigh form)
    FArray1<double, nlev> ek5{};             // downward-flux kernel at the surface, second element: sqrt2 (E2 - E4) dtsp
    FArray1<double, nlev> ek6{};             // actinic-flux kernel at the surface, first element: (E1 + E3) dtsp
    FArray1<double, nlev> ek7{};             // actinic-flux kernel at the surface, second element: sqrt2 (E1 - E3) dtsp
};
static_assert(sizeof(Eks) == sizeof(double) * nlev * 13, "eks is one contiguous 202 x 13 table");

}  // namespace veskal
