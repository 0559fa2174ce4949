#include "geometry/crfndx.h"

namespace veskal {

// Optical refractivity of dry air: the dry term of Smith and Weintraub (1953),
// 77.6 p/T, with the dispersion factor (1 + 7.52e-3 / lambda^2):
//   N = (p/T) (77.6 + 0.584 / lambda^2),  0.584 = 77.6 x 7.52e-3
double refmod(double p, double t, double wl) { return (p / t) * (77.6 + 0.584 / (wl * wl)); }

void crfndx(double wl, Atm101& atm_101) {
    // Angstrom to micrometres; the factor is held in single precision
    const double lambda = wl * double(1e-4f);
    // hPa per atm (exact in single precision)
    const double hpa_per_atm = double(1013.25f);
    for (int i = 1; i <= nlev101; ++i)
        atm_101.rfndx(i) = refmod(atm_101.p_101(i) * hpa_per_atm, atm_101.t_101(i), lambda) * 1e-6;
}

}  // namespace veskal
