#include "geometry/rfscal.h"

#include <cmath>

#include "geometry/soltht.h"
#include "numerics/span1.h"

namespace veskal {

void set_rfgrid(Rfgrid& grid, int nlev, const Consts& consts) {
    grid.nlev = nlev;
    for (int k = 1; k <= nlev - 1; ++k) {
        rfscal(grid.rflev(k), grid.rflev(k + 1), grid.zlev(k), grid.zlev(k + 1), grid.hrf(k), grid.rf0(k), consts);
        rfscal(grid.rflev(k + 1), grid.rflev(k), grid.zlev(k + 1), grid.zlev(k), grid.hrf_up(k), grid.rf0_up(k),
               consts);
        for (int i = 1; i <= 3; ++i)
            grid.np_up(k)(i) =
                1.0 + rfintp(grid.hrf_up(k), grid.rf0_up(k), segment_point(grid.zlev(k + 1), grid.zlev(k), i), consts);
    }
}

void findex(std::span<const double> xa_, int n, double x, int& klo, int& khi, const Consts& consts) {
    const Span1<const double> xa(xa_);
    const double eps = consts.eps;
    const bool increasing = xa(n) > xa(1);
    // Beyond either end, or within eps of it: the end interval. On a
    // decreasing table the far (lowest) end is tested first.
    if (increasing) {
        if (x - xa(1) < eps) {
            klo = 1, khi = 2;
            return;
        }
        if (xa(n) - x < eps) {
            klo = n - 1, khi = n;
            return;
        }
    } else {
        if (x - xa(n) < eps) {
            klo = n - 1, khi = n;
            return;
        }
        if (xa(1) - x < eps) {
            klo = 1, khi = 2;
            return;
        }
    }
    klo = 1;
    khi = n;
    while (khi - klo > 1) {
        const int k = (klo + khi) / 2;
        const double d = x - xa(k);
        if (std::abs(d) < eps) {
            klo = k, khi = k + 1;
            return;
        }
        if ((d >= eps) == increasing)
            klo = k;
        else
            khi = k;
    }
}

void rfscal(double N1, double N2, double z1, double z2, double& Hrf, double& rf0, const Consts& consts) {
    if (N1 == N2 || N1 == 0.0 || N2 == 0.0) {
        Hrf = 0.0;
        rf0 = N1;
        return;
    }
    // N(z) = rf0 exp(z/Hrf) through both levels
    Hrf = (z2 - z1) / std::log(N2 / N1);
    // A layer that the model holds constant passes through its own first level:
    // the value extrapolated to altitude 0 would carry a scale length of the
    // wrong sign (refractivity growing with altitude) or none at all.
    if (Hrf > -consts.eps)
        rf0 = N1;
    else
        rf0 = N1 * std::exp(-z1 / Hrf);
}

double rfintp(double Hrf, double rf0, double z, const Consts& consts) {
    if (Hrf > -consts.eps) return rf0;
    // The exponent is bounded at +-300 (single-precision bounds, exact)
    const double a = z / Hrf;
    if (a < -300.0) return 0.0;
    if (a > 300.0) return rf0 * std::exp(300.0);
    return rf0 * std::exp(a);
}

double grid_rf(const Rfgrid& grid, double z, const Consts& consts) {
    if (!(z < grid.zlev(1))) return 0.0;
    int klo = 0, khi = 0;
    findex(grid.zlev.all(), grid.nlev, z, klo, khi, consts);
    return layer_rf(grid, klo, z, consts);
}

}  // namespace veskal
