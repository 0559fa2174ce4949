#include "geometry/fminth.h"

#include <cmath>

namespace veskal {

void fminth(const Rfgrid& grid, double z, double th1, double R, double& zmin, const Consts& consts) {
    const int nlev = grid.nlev;
    const auto& zlev = grid.zlev;
    const auto& rflev = grid.rflev;
    const double c = std::sin(th1) * (1.0 + grid_rf(grid, z, consts)) * (z + R);

    // The ground of the grid is its lowest level, with its own refractivity
    if (c < (1.0 + rflev(nlev)) * (R + zlev(nlev))) {
        zmin = zlev(nlev);
        return;
    }

    // F(z) = (1 + N(z)) (R + z) grows with altitude: the tangent layer is the
    // one above the first level from the top whose F is at most c
    int khi = 2;
    while (khi <= nlev && (1.0 + rflev(khi)) * (R + zlev(khi)) > c) ++khi;
    if (khi > nlev) khi = nlev;
    if (nlev <= 2) khi = 2;
    const int klo = khi - 1;

    const double za = zlev(klo), zb = zlev(khi);
    const double fa = (1.0 + rflev(klo)) * (R + za);
    const double fb = (1.0 + rflev(khi)) * (R + zb);
    if (fa == fb) {
        zmin = zb;
        return;
    }

    // Secant steps on F(z) = c within the layer model, at most three
    // evaluations, stopped early when two values coincide
    auto f = [&](double zz) { return (1.0 + layer_rf(grid, klo, zz, consts)) * (R + zz); };
    double xnew = zb + (c - fb) / ((fb - fa) / (zb - za));
    // The first partner is the level nearer to the first step (the upper one
    // on a tie), afterwards always the point evaluated before
    const bool upper = std::abs(za - xnew) <= std::abs(zb - xnew);
    double xp = upper ? za : zb;
    double fp = upper ? fa : fb;
    for (int n = 1;; ++n) {
        const double fnew = f(xnew);
        if (fnew == fp || n == 3) break;
        const double xnext = xnew + (c - fnew) / ((fnew - fp) / (xnew - xp));
        xp = xnew;
        fp = fnew;
        xnew = xnext;
    }
    zmin = xnew;
}

}  // namespace veskal
