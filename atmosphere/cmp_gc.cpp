#include "atmosphere/cmp_gc.h"

#include <cmath>

#include "atmosphere/hydrostatic.h"
#include "numerics/spline.h"

namespace veskal {

namespace {

// km, scale height of the fixed altitude law z = -6.95 ln p of gc_type 3 and 4
constexpr double h_fixed = 6.95;

}  // namespace

double introvrzprsqr(double c, double u, double R, double H) {
    const double k = H / R;
    const double a = 1.0 + k * (c - u) + k;
    return a * a + k * k;
}

void cmp_gc(Io& io, Atm101& atm_101, const Switches& switches, const Consts& consts) {
    const double r = consts.r;
    const bool debug = switches.jprint(6) != 0;
    const bool linear_law = switches.gc_type == 2;
    auto& p = atm_101.p_101;
    auto& lnp = atm_101.p_101lg;
    auto& z = atm_101.z_101;
    auto& G = atm_101.gc_factor;  // holds G(i) until it is divided by p(i)

    // Integral of (1 + z/r)^2 dp over [p(i), p(i+1)] under the law of layer i.
    // Between two levels of equal altitude the law z = H (c - ln p) has H = 0
    // and c infinite; the integral then has its exact limit, the constant
    // (1 + z/r)^2 times the pressure interval.
    auto law = [&](int i, double& H, double& c) {
        if (linear_law) {
            H = (z(i) - z(i + 1)) / (lnp(i + 1) - lnp(i));
            c = lnp(i + 1) + z(i + 1) / H;
        } else {
            H = h_fixed;
            c = 0.0;
        }
    };
    auto write_level = [&](int i) {
        if (debug) io.write(33, "(a20,1P3e14.6)", "cmp_gc. gc_factor ", z(i), p(i), G(i) / p(i));
    };

    // Column above level 1: the law of the layer between levels 1 and 2
    // continued to p = 0
    double H, c;
    law(1, H, c);
    if (H == 0.0) {
        const double g = 1.0 + z(1) / r;
        G(1) = p(1) * (g * g);
    } else {
        G(1) = p(1) * introvrzprsqr(c, lnp(1), r, H);
    }
    write_level(1);

    // Each layer below adds its integral
    for (int i = 1; i <= nlev101 - 1; ++i) {
        law(i, H, c);
        if (H == 0.0) {
            const double g = 1.0 + z(i + 1) / r;
            G(i + 1) = G(i) + p(i + 1) * (g * g) - p(i) * (g * g);
        } else {
            G(i + 1) = G(i) + p(i + 1) * introvrzprsqr(c, lnp(i + 1), r, H) - p(i) * introvrzprsqr(c, lnp(i), r, H);
        }
        write_level(i + 1);
    }

    for (int i = 1; i <= nlev101; ++i) atm_101.gc_factor(i) = G(i) / p(i);

    // gc_type 3: normalised to the factor of the 1-atm level (divided last)
    if (switches.gc_type == 3) {
        for (int i = 1; i <= nlev101; ++i) atm_101.gc_factor(i) = atm_101.gc_factor(i) / atm_101.gc_factor(nlev101);
    }
}

void set_gc_spline(Io& io, Atm101& atm_101) {
    int code = 0;
    spline(io, atm_101.p_101lg.all(), atm_101.gc_factor.all(), nlev101, natural_end, natural_end,
           atm_101.d2_101.all(), code);
}

double gc_spline_value(Io& io, const Atm101& atm_101, double p) {
    // Code 0 (natural spline in ln p, the factor itself) has no fallback
    double f;
    splint(io, atm_101.p_101lg.all(), atm_101.gc_factor.all(), atm_101.d2_101.all(), nlev101, std::log(p), f, 0);
    return f;
}

double interp_gc(Io& io, Atm101& atm_101, double p) {
    set_gc_spline(io, atm_101);
    return gc_spline_value(io, atm_101, p);
}

}  // namespace veskal
