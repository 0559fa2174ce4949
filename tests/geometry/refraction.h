#pragma once
// Test fixture: published refractivity of air and astronomical refraction,
// and level grids of the refracted ray tracer with refractivity known in
// closed form.

#include <cmath>

#include "consts.h"
#include "geometry/rfscal.h"

namespace veskal::test {

// Refractivity n - 1 of standard dry air (15 C, 1013.25 hPa, 0.03% CO2) at the
// vacuum wavenumber of the wavelength lambda (micrometres), Edlen (1966),
// Metrologia 2, 71, eq. 1.
inline double edlen_standard_air(double lambda) {
    const double s2 = 1.0 / (lambda * lambda);
    return (8342.13 + 2406030.0 / (130.0 - s2) + 15997.0 / (38.9 - s2)) * 1e-8;
}

// Astronomical refraction (arcminutes) of a body at the true altitude h
// (degrees) for 1010 hPa and 10 C in visible light, Saemundsson (1986), Sky
// and Telescope 72, 70.
inline double saemundsson_refraction(double h) {
    const double deg = 3.141592653589793 / 180.0;
    return 1.02 / std::tan((h + 10.3 / (h + 5.11)) * deg);
}

// A grid of nlev levels evenly spaced from ztop down to zlow (km) whose
// refractivity falls exponentially, N(z) = n0 exp(-z/H), or is n0 everywhere
// when H is 0; its layer models made.
inline void exponential_grid(Rfgrid& grid, int nlev, double ztop, double zlow, double n0, double H,
                             const Consts& consts) {
    for (int i = 1; i <= nlev; ++i) {
        grid.zlev(i) = ztop + (zlow - ztop) * double(i - 1) / double(nlev - 1);
        grid.rflev(i) = H == 0.0 ? n0 : n0 * std::exp(-grid.zlev(i) / H);
    }
    set_rfgrid(grid, nlev, consts);
}

}  // namespace veskal::test
