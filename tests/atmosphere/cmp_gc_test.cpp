#include "atmosphere/cmp_gc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "atmosphere/cp101.h"
#include "atmosphere/layers.h"
#include "atmosphere/relayr.h"

namespace veskal {
namespace {

constexpr double earth_radius = 6378.145;  // km
// Telescoped sums of a hundred antiderivative differences
constexpr double sum_rounding = 1e-13;
// Five-point Gauss-Legendre on layers 0.115 wide in ln p: exact to rounding
// for the smooth integrand e^u (1 + z(u)/r)^2
constexpr double quadrature_accuracy = 1e-12;

struct Levels {
    std::unique_ptr<Atm101> atm = std::make_unique<Atm101>();
    Switches switches;
    Consts consts;
    std::ostringstream out, err;
    Io io{out, err};
    Levels() { cp101(*atm); }
    void compute(int gc_type) {
        switches.gc_type = gc_type;
        cmp_gc(io, *atm, switches, consts);
    }
};

// Mean of (1 + z/r)^2 over the column above pressure p for z = -H ln p:
// (1/p) integral from 0 to p of (1 - (H/r) ln q)^2 dq
//   = (1 + aL)^2 + 2a (1 + aL) + 2a^2,  a = H/r, L = -ln p.
double fixed_law_factor(double p) {
    const double a = 6.95 / earth_radius, L = -std::log(p);
    return (1.0 + a * L) * (1.0 + a * L) + 2.0 * a * (1.0 + a * L) + 2.0 * a * a;
}

// The factor of gc_type 2 by quadrature: z linear in u = ln p between
// neighbouring levels, the top layer's line continued upward;
// G(i) = integral from -inf to u(i) of e^u (1 + z(u)/r)^2 du.
std::array<double, 102> quadrature_factor(const Atm101& a) {
    const std::array<double, 5> node = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                        0.9061798459386640};
    const std::array<double, 5> weight = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                          0.4786286704993665, 0.2369268850561891};
    auto integral = [&](double u0, double u1, double z0, double z1) {
        double s = 0.0;
        for (int k = 0; k < 5; ++k) {
            const double t = 0.5 * (1.0 + node[std::size_t(k)]);
            const double u = u0 + t * (u1 - u0);
            const double z = z0 + t * (z1 - z0);
            const double g = 1.0 + z / earth_radius;
            s += weight[std::size_t(k)] * std::exp(u) * g * g;
        }
        return 0.5 * (u1 - u0) * s;
    };
    std::array<double, 102> f{};
    // Above level 1: the top layer's line over 60 units of ln p in steps as wide as the layers
    const double slope = (a.z_101(2) - a.z_101(1)) / (a.p_101lg(2) - a.p_101lg(1));
    double g_sum = 0.0;
    const double du = a.p_101lg(2) - a.p_101lg(1);
    for (double u = a.p_101lg(1) - 60.0; u < a.p_101lg(1) - 1e-12; u += du) {
        const double u1 = std::min(u + du, a.p_101lg(1));
        g_sum += integral(u, u1, a.z_101(1) + slope * (u - a.p_101lg(1)), a.z_101(1) + slope * (u1 - a.p_101lg(1)));
    }
    f[1] = g_sum / a.p_101(1);
    for (int i = 1; i <= 100; ++i) {
        g_sum += integral(a.p_101lg(i), a.p_101lg(i + 1), a.z_101(i), a.z_101(i + 1));
        f[std::size_t(i + 1)] = g_sum / a.p_101(i + 1);
    }
    return f;
}

// gc_type 2 on an atmosphere whose altitude is exactly -6.95 ln p (isothermal
// at the scale height 6.95 km under constant gravity) is the closed form that
// gc_type 4 tabulates.
TEST(CmpGc, IsothermalLinearLawMatchesTheClosedForm) {
    for (int gc_type : {2, 4}) {
        Levels l;
        for (int i = 1; i <= 101; ++i) l.atm->z_101(i) = -6.95 * l.atm->p_101lg(i);
        l.compute(gc_type);
        for (int i = 1; i <= 101; ++i) {
            const double f = fixed_law_factor(l.atm->p_101(i));
            EXPECT_NEAR(f, l.atm->gc_factor(i), sum_rounding * f) << "gc_type " << gc_type << " level " << i;
        }
    }
}

TEST(CmpGc, Type3IsType4NormalisedAtOneAtmosphere) {
    Levels four, three;
    four.compute(4);
    three.compute(3);
    EXPECT_EQ(1.0, three.atm->gc_factor(101));
    for (int i = 1; i <= 101; ++i)
        EXPECT_DOUBLE_EQ(four.atm->gc_factor(i) / four.atm->gc_factor(101), three.atm->gc_factor(i)) << i;
}

// gc_type 2 on the altitudes of a built atmosphere is the integral of its
// piecewise-linear law; two levels at the same altitude (a layer of zero
// height) add the exact limit, the constant (1 + z/r)^2 over the layer.
TEST(CmpGc, PiecewiseLinearLawMatchesQuadrature) {
    struct Case {
        const char* what;
        int flat_layer;  // levels flat_layer and flat_layer + 1 at one altitude; 0 none
    };
    for (const Case c : {Case{"example atmosphere", 0}, Case{"zero-height layer", 60}, Case{"flat top layer", 1}}) {
        Levels l;
        {
            auto atm_11 = std::make_unique<Atm11>();
            Input input;
            test::set_example_layers(input);
            Switches sw;
            sw.gc_type = 0;
            double xpnot;
            relayr(l.io, *l.atm, *atm_11, input, sw, l.consts, 1.0, xpnot);
        }
        if (c.flat_layer) l.atm->z_101(c.flat_layer) = l.atm->z_101(c.flat_layer + 1);
        l.compute(2);
        const auto f = quadrature_factor(*l.atm);
        for (int i = 1; i <= 101; ++i) {
            ASSERT_TRUE(std::isfinite(l.atm->gc_factor(i))) << c.what << " level " << i;
            EXPECT_NEAR(f[std::size_t(i)], l.atm->gc_factor(i), quadrature_accuracy) << c.what << " level " << i;
        }
    }
}

TEST(InterpGc, LevelPressuresGiveTheirFactorsAndTheEndsExtend) {
    Levels l;
    l.compute(4);
    const Atm101& a = *l.atm;
    for (int i = 1; i <= 101; ++i) EXPECT_EQ(a.gc_factor(i), interp_gc(l.io, *l.atm, a.p_101(i))) << "level " << i;
    // Between two levels the factor lies between theirs; beyond the ends the
    // end cubics carry the trend on
    const double mid = interp_gc(l.io, *l.atm, std::sqrt(a.p_101(50) * a.p_101(51)));
    EXPECT_LT(mid, a.gc_factor(50));
    EXPECT_GT(mid, a.gc_factor(51));
    EXPECT_NEAR(fixed_law_factor(0.3), interp_gc(l.io, *l.atm, 0.3), 1e-9);
    EXPECT_LT(interp_gc(l.io, *l.atm, 1.2), a.gc_factor(101));
    EXPECT_GT(interp_gc(l.io, *l.atm, 5e-6), a.gc_factor(1));
}

// p F(c, ln p) is an antiderivative in p of (1 + H (c - ln p)/R)^2
TEST(Introvrzprsqr, IsAnAntiderivativeOfTheSquaredRadiusRatio) {
    const double R = earth_radius;
    for (double H : {6.95, 3.0, 0.5}) {
        for (double c : {0.0, 2.5, 11.0}) {
            for (double p : {1e-4, 0.01, 0.3, 0.9}) {
                const double dp = 1e-5 * p;
                const double d = ((p + dp) * introvrzprsqr(c, std::log(p + dp), R, H) -
                                  (p - dp) * introvrzprsqr(c, std::log(p - dp), R, H)) /
                                 (2.0 * dp);
                const double g = 1.0 + H * (c - std::log(p)) / R;
                EXPECT_NEAR(g * g, d, 1e-8) << "H " << H << " c " << c << " p " << p;
            }
        }
    }
}

}  // namespace
}  // namespace veskal
