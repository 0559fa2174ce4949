#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Ground contribution per albedo, current solar zenith angle.
struct Totals {
    FArray2<double, nscanmx, nalbmx> ristar{};        // surface-reflected intensity per scan angle and albedo
    FArray1<double, nalbmx> ttqr{};                   // (fs + gg) qr: light reflected by the ground per albedo
    FArray3<double, nscanmx, nazmx, nalbmx> eitot{};  // total intensity with the ground, totint + ristar, per scan angle, azimuth, albedo
};

}  // namespace veskal
