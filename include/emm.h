#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Angle tables of the current wavelength. The Rayleigh factor matrix of a
// direction of cosine mu is Psi(mu) = [[mu^2 + q, delp (1 - mu^2)], [q + 1, 0]];
// psimu holds Psi of each view direction and psimu0 the transpose Psi^T of each
// solar direction, row by row without the zero element. Only the first nscan,
// nthet and nazim entries are written.
struct Emm {
    FArray2<double, 3, nscanmx> psimu{};   // (mu^2 + q, delp (1 - mu^2), q + 1) per scan angle
    FArray2<double, 3, nthetmx> psimu0{};  // (mu0^2 + q, q + 1, delp (1 - mu0^2)) per solar zenith angle
    FArray1<double, nazmx> msinphi{};      // -sin(phi) per relative azimuth phi
    FArray1<double, nazmx> cosphi{};       // cos(phi)
    FArray1<double, nazmx> msin2phi{};     // -sin(2 phi)
    FArray1<double, nazmx> cos2phi{};      // cos(2 phi)
    FArray1<double, nscanmx> emu{};        // cosine of each scan angle
    FArray1<double, nthetmx> emu0{};       // cosine of each solar zenith angle
};

}  // namespace veskal
