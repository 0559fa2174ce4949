#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Intensities with a reflecting (Lambert) ground, current solar zenith angle,
// indexed (scan angle, azimuth, albedo).
struct Buff4 {
    FArray3<double, nscanmx, nazmx, nalbmx> eittl{};   // I_l
    FArray3<double, nscanmx, nazmx, nalbmx> eittr{};   // I_r
    FArray3<double, nscanmx, nazmx, nalbmx> eitotz{};  // I_l + I_r
    FArray3<double, nscanmx, nazmx, nalbmx> polz{};    // signed degree of linear polarisation, positive when I_r dominates
};

}  // namespace veskal
