#include "geometry/firstz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/example.h"
#include "geometry/frstz2.h"
#include "geometry/omerf.h"
#include "geometry/slant.h"
#include "numerics/spline.h"
#include "geometry/ray_column.h"
#include "support/scratch.h"

namespace veskal {
namespace {

constexpr double earth_radius = 6378.145;  // km
// The same depths carried through the splines of the shells and of the model
// grid: a few hundred units in the last place
constexpr double spline_rounding = 1e-11;

void beam(test::Geometry& g, Io& io, double sza) {
    firstz(g.h, g.ps, g.trbeam, sza, g.s, g.lmax, g.incp1, g.chpmn, g.thkns, g.switches, g.consts, g.out, io);
}

// Slant optical depth of the flat beam at model level k
double flat_depth(const test::Geometry& g, int k, double sza) {
    return g.thkns.tt(k) / std::cos(sza * g.consts.dtr);
}

// An isothermal atmosphere of scale height 7 km, Rayleigh depth 0.4 and an
// absorber depth 0.1 mixed like the air: at every model level, for the sun
// overhead, low, on the horizon and below it, the slant depth of the beam is
// that of a direct quadrature along the solar ray, and levels whose ray meets
// the ground get no beam. The top model level, at pressure 0, gets the whole
// beam with the sun up and that of the top spherical level below the horizon. The shells resolve the atmosphere in sixths of a
// kilometre: their error is of order (thickness/H)^2 of the path, larger for
// grazing rays, whose path is dominated by the few shells around the
// tangent point.
TEST(Firstz, MatchesTheSlantColumnOfAnIsothermalAtmosphere) {
    const double H = 7.0, coefray = 0.4, mix = 0.1;  // ozone atm-cm per atm; coefo3 1 per atm-cm
    auto g = std::make_unique<test::Geometry>();
    Io io;
    test::isothermal_atmosphere(*g, H, mix);
    test::wavelength(*g, io, coefray, 1.0);
    const double tau0 = coefray + mix;
    struct Case {
        double sza, tol;
    };
    for (Case c : {Case{0.0, 1e-9}, Case{30.0, 1e-6}, Case{60.0, 1e-6}, Case{75.0, 5e-6}, Case{85.0, 3e-5},
                   Case{89.0, 3e-4}, Case{90.0, 3e-3}, Case{92.0, 3e-3}, Case{95.0, 3e-3}, Case{97.0, 3e-3}}) {
        g->trbeam.all()[0] = 0.0;
        beam(*g, io, c.sza);
        int lit = 0, dark = 0;
        if (c.sza <= 90.0) {
            EXPECT_EQ(1.0, g->trbeam(1)) << c.sza;
        } else {
            const double top = test::ray_depth(earth_radius, H, tau0, (g->h(1) - 1.0) * earth_radius, c.sza, 20000);
            EXPECT_NEAR(top, -std::log(g->trbeam(1)), c.tol * top) << c.sza;
        }
        for (int k = 2; k <= g->incp1; k += 3) {
            const double z = -H * std::log(g->thkns.plev(k));
            const double expect = test::ray_depth(earth_radius, H, tau0, z, c.sza, 20000);
            // Level within two shells of the edge of the Earth's shadow: its
            // beam lies between the neighbouring spherical levels'
            const double tangent = (earth_radius + z) * std::sin(c.sza * g->consts.dtr) - earth_radius;
            if (c.sza > 90.0 && std::abs(tangent) < 2.0 / 6.0) continue;
            if (std::isinf(expect)) {
                EXPECT_EQ(0.0, g->trbeam(k)) << c.sza << " level " << k << " at " << z << " km";
                ++dark;
                continue;
            }
            ++lit;
            const double got = -std::log(g->trbeam(k));
            EXPECT_NEAR(expect, got, c.tol * expect) << c.sza << " level " << k << " at " << z << " km";
        }
        EXPECT_GT(lit, 0) << c.sza;
        if (c.sza > 90.0) {
            EXPECT_GT(dark, 0) << c.sza;
        }
    }
}

// At the zenith the spherical beam is the flat one up to rounding; at small
// angles it approaches it, the relative difference of the slant depths
// shrinking like tan^2 of the angle (the curvature correction is of order
// tan^2(sza) H/R).
TEST(Firstz, EqualsTheFlatBeamAtTheZenithAndApproachesItAtSmallAngles) {
    auto g = std::make_unique<test::Geometry>();
    Io io;
    test::example_atmosphere(*g, io);
    test::wavelength(*g, io, test::coefray_312, test::coefo3_312);
    beam(*g, io, 0.0);
    for (int k = 2; k <= g->incp1; ++k) {
        EXPECT_NEAR(g->thkns.tt(k), -std::log(g->trbeam(k)), spline_rounding * g->thkns.tt(k)) << k;
    }
    EXPECT_DOUBLE_EQ(g->trbeam(g->incp1), g->out.fs);

    std::vector<double> worst;
    const std::vector<double> angles{2.5, 5.0, 10.0, 20.0};
    for (double sza : angles) {
        beam(*g, io, sza);
        double d = 0.0;
        for (int k = 2; k <= g->incp1; ++k) {
            const double flat = flat_depth(*g, k, sza);
            d = std::max(d, std::abs(-std::log(g->trbeam(k)) / flat - 1.0));
        }
        worst.push_back(d);
    }
    for (std::size_t n = 1; n < angles.size(); ++n) {
        const double t0 = std::tan(angles[n - 1] * g->consts.dtr), t1 = std::tan(angles[n] * g->consts.dtr);
        EXPECT_NEAR(t0 * t0 / (t1 * t1), worst[n - 1] / worst[n], 0.1 * t0 * t0 / (t1 * t1)) << angles[n];
    }
    EXPECT_LT(worst.back(), 1e-3);
}

// Across the angles, from the zenith to below the horizon: the beam weakens
// monotonically down the levels and with the angle, is at least the flat beam
// (a slant path through spherical shells is shorter than the secant law's),
// brings fs = cos(sza) trbeam(incp1) to the ground with the sun up and nothing
// once it sets, and reaches only the levels above the Earth's shadow when it
// is below the horizon, not the levels of the supplementary angle. The top of
// the column keeps the whole beam up to the horizon and dims beyond it, and
// once the sun stands beyond the shadow of the top shell,
// 180 - asin(R/(R + 81 km)) = 99.09 degrees, no level sees it.
TEST(Firstz, MonotoneInLevelAndAngleAndAtLeastTheFlatBeam) {
    auto g = std::make_unique<test::Geometry>();
    Io io;
    test::example_atmosphere(*g, io);
    test::wavelength(*g, io, 0.3, 0.05);
    const int n1 = g->incp1;
    const double slack = 1e-12;  // rounding of equal transmissions
    const double top_shadow = 180.0 - std::asin(earth_radius / (earth_radius + 81.0)) / g->consts.dtr;
    std::vector<double> previous(std::size_t(n1 + 1), 1.0);
    for (double sza : {0.0, 10.0, 30.0, 50.0, 70.0, 80.0, 85.0, 88.0, 89.5, 90.0, 90.5, 92.0, 95.0, 98.0, 99.0, 99.2,
                       100.0, 120.0, 179.0, 180.0}) {
        for (int k = 1; k <= n1; ++k) g->trbeam(k) = std::numeric_limits<double>::quiet_NaN();
        beam(*g, io, sza);
        const std::string what = "sza " + std::to_string(sza);
        if (sza <= 90.0) {
            ASSERT_EQ(1.0, g->trbeam(1)) << what;
        } else if (sza < top_shadow) {
            ASSERT_TRUE(g->trbeam(1) > 0.0 && g->trbeam(1) < 1.0) << what << ": " << g->trbeam(1);
        } else {
            for (int k = 1; k <= n1; ++k) ASSERT_EQ(0.0, g->trbeam(k)) << what << " level " << k;
        }
        ASSERT_LE(g->trbeam(1), previous[1]) << what;
        previous[1] = g->trbeam(1);
        for (int k = 2; k <= n1; ++k) {
            const double t = g->trbeam(k);
            ASSERT_TRUE(t >= 0.0 && t <= 1.0) << what << " level " << k << ": " << t;
            ASSERT_LE(t, g->trbeam(k - 1) * (1.0 + slack)) << what << " level " << k;
            ASSERT_LE(t, previous[std::size_t(k)] * (1.0 + slack)) << what << " level " << k;
            if (sza < 90.0) {
                ASSERT_GE(t, std::exp(-flat_depth(*g, k, sza)) * (1.0 - slack)) << what << " level " << k;
            }
            previous[std::size_t(k)] = t;
        }
        if (sza < 90.0) {
            EXPECT_EQ(std::cos(sza * g->consts.dtr) * g->trbeam(n1), g->out.fs) << what;
        } else {
            EXPECT_EQ(0.0, g->out.fs) << what;
        }
        if (sza > 90.0) {
            EXPECT_EQ(0.0, g->trbeam(n1)) << what;
        }
    }
    // At 95 degrees the shadow of the Earth reaches up to about 24 km:
    // R/sin(95) - R. The levels well above see the sun, those below do not.
    beam(*g, io, 95.0);
    const double shadow = earth_radius / std::sin(95.0 * g->consts.dtr) - earth_radius;
    int above = 0, below = 0;
    for (int k = 2; k <= n1; ++k) {
        const double p = g->thkns.plev(k);
        // Altitude of the level from the one-kilometre pressure grid
        int km = 0;
        while (km < 81 && g->atm_101.pshold(km + 2) > p) ++km;
        if (km >= shadow + 2.0) {
            EXPECT_GT(g->trbeam(k), 0.0) << k;
            ++above;
        } else if (km + 1 <= shadow - 1.0) {
            EXPECT_EQ(0.0, g->trbeam(k)) << k;
            ++below;
        }
    }
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
}

// The beam as a single ray per level and a one-way walk down the spherical
// intervals would give it: the shell sums of each ray in order from the top,
// the Chapman columns above, the spline of ln slant depth against ln vertical
// depth, each model level on the interval that holds it and the surface on the
// last cubic. Written out plainly, for comparison to the last bit.
void single_ray_beam(const test::Geometry& g, double sza, FArray1<double, nlev>& trbeam, double& fs) {
    Io io;
    const Consts& consts = g.consts;
    const auto& h = g.h;
    const auto& xs = g.chpmn.xs;
    const auto& dxs = g.chpmn.dxs;
    const int lmax = g.lmax;
    const double amuo = sza == 90.0 ? 0.0 : std::cos(sza * consts.dtr);
    const double sinth = std::sqrt(1.0 - amuo * amuo);
    FArray1<double, nmax> zs{};
    for (int i = 1; i <= lmax; ++i) {
        const double rho = sinth * h(i);
        double sum = 0.0;
        for (int j = 1; j <= i - 1; ++j)
            sum = sum + g.s * dxs(j + 1) * (std::sqrt(h(j) * h(j) - rho * rho) - std::sqrt(h(j + 1) * h(j + 1) - rho * rho));
        const double amu = std::sqrt(1.0 - (rho / h(1)) * (rho / h(1)));
        zs(i) = g.ps(1) * omerf(g.switches, consts, amu * g.chpmn.sqchp, amu, g.chpmn.chpn) + sum +
                (dxs(1) - g.ps(1)) * omerf(g.switches, consts, amu * g.chpmn.sqchx, amu, g.chpmn.chxn);
    }
    for (int i = 1; i <= lmax; ++i) zs(i) = std::log(zs(i));
    FArray2<double, 4, nmax> cofx{};
    splset(io, xs.all(), zs.all(), cofx.all(), lmax);
    auto cubic = [&](int i, double x) {
        const double a = xs(i + 1) - x, b = x - xs(i);
        return cofx(1, i) * (a * a * a) + cofx(2, i) * (b * b * b) + cofx(3, i) * a + cofx(4, i) * b;
    };
    const auto& ttl = g.thkns.ttl;
    trbeam(1) = 1.0;
    int k = 2;
    for (int i = 1; i <= lmax - 1 && k <= g.incp1; ++i) {
        while (k <= g.incp1 && xs(i) < ttl(k) && ttl(k) <= xs(i + 1)) {
            trbeam(k) = std::exp(-std::exp(cubic(i, ttl(k))));
            ++k;
        }
    }
    if (xs(lmax) < ttl(g.incp1)) trbeam(g.incp1) = std::exp(-std::exp(cubic(lmax - 1, ttl(g.incp1))));
    fs = amuo * trbeam(g.incp1);
}

// With the sun at or above the horizon the beam is that of one ray at a time
// to the last bit: the four rays summed together, the search for the model
// levels' intervals and the treatment of the sun below the horizon change
// nothing there. Shells of every subdivision, so that the rays of the last
// group number one to four, and both Chapman evaluations.
TEST(Firstz, AtOrAboveTheHorizonBitForBitTheSingleRayBeam) {
    auto g = std::make_unique<test::Geometry>();
    Io io;
    test::example_atmosphere(*g, io);
    test::wavelength(*g, io, test::coefray_312, test::coefo3_312);
    for (int nsub = 1; nsub <= 6; ++nsub) {
        g->lmax = 82;
        g->contrl.nsub = nsub;
        slant(g->h, g->ps, g->coftl, g->s, g->lmax, g->chpmn, g->atm_101, g->atmos, g->thkns, g->contrl,
              g->switches, g->consts, io);
        for (bool newomerf : {true, false}) {
            g->switches.lusenewomerf = newomerf;
            for (double sza : {0.0, 1e-4, 5.0, 30.0, 45.0, 60.0, 75.0, 85.0, 88.0, 89.0, 89.9, 90.0, -40.0}) {
                const std::string what = "nsub " + std::to_string(nsub) + " new " + std::to_string(newomerf) +
                                         " sza " + std::to_string(sza);
                FArray1<double, nlev> expect{};
                for (int k = 1; k <= nlev; ++k) expect(k) = std::numeric_limits<double>::quiet_NaN();
                double fs = 0.0;
                single_ray_beam(*g, sza, expect, fs);
                beam(*g, io, sza);
                for (int k = 1; k <= g->incp1; ++k) ASSERT_EQ(expect(k), g->trbeam(k)) << what << " level " << k;
                ASSERT_EQ(fs, g->out.fs) << what;
            }
        }
    }
}

// Every vector path of the shell sums (the one the beam takes and the
// narrower ones of other processors) gives the single-ray sum to the last
// bit, for ray counts below, at and between multiples of every width.
TEST(ShellSums, EveryPathIsBitForBitTheSingleRaySum) {
    auto g = std::make_unique<test::Geometry>();
    Io io;
    test::example_atmosphere(*g, io);
    test::wavelength(*g, io, test::coefray_312, test::coefo3_312);
    g->lmax = 82;
    g->contrl.nsub = 6;
    slant(g->h, g->ps, g->coftl, g->s, g->lmax, g->chpmn, g->atm_101, g->atmos, g->thkns, g->contrl, g->switches,
          g->consts, io);
    ASSERT_EQ(nmax, g->lmax);
    const auto& h = g->h;
    const auto& dxs = g->chpmn.dxs;
    for (double sinth : {0.0, 0.5, 0.97, 1.0}) {
        FArray1<double, nmax> rho{};
        for (int i = 1; i <= nmax; ++i) rho(i) = sinth * h(i);
        for (int n : {1, 2, 3, 4, 5, 57, 201, 202, nmax}) {
            FArray1<double, nmax> expect{};
            for (int i = 1; i <= n; ++i) {
                double sum = 0.0;
                for (int j = 1; j <= i - 1; ++j)
                    sum = sum + g->s * dxs(j + 1) *
                                    (std::sqrt(h(j) * h(j) - rho(i) * rho(i)) -
                                     std::sqrt(h(j + 1) * h(j + 1) - rho(i) * rho(i)));
                expect(i) = sum;
            }
            for (VectorPath path : vector_paths) {
                if (!vector_path_supported(path)) continue;
                FArray1<double, nmax> sum{};
                shell_sums(path, h, dxs, g->s, rho, n, sum);
                for (int i = 1; i <= nmax; ++i)
                    ASSERT_EQ(i <= n ? expect(i) : 0.0, sum(i))
                        << vector_path_name(path) << " sin " << sinth << " rays " << n << " level " << i;
            }
        }
    }
}

// The interval of the spherical levels holding a depth, for depths above,
// at, between and below the levels and any hint: xs(i) < x <= xs(i + 1),
// the first interval above the top, the last below the bottom.
TEST(ShellInterval, LocatesEveryDepthWhateverTheHint) {
    FArray1<double, nmax> xs{};
    const int n = 9;
    for (int i = 1; i <= n; ++i) xs(i) = -4.0 + 0.75 * i;
    auto expected = [&](double x) {
        for (int i = 1; i <= n - 1; ++i)
            if (xs(i) < x && x <= xs(i + 1)) return i;
        return x <= xs(1) ? 1 : n - 1;
    };
    for (double x : {-10.0, xs(1), xs(1) + 1e-9, -2.0, xs(4), xs(4) + 0.1, xs(8), xs(9) - 0.2, xs(9), 3.0, 50.0}) {
        for (int hint : {-3, 1, 2, 4, 5, 7, 8, 12}) {
            EXPECT_EQ(expected(x), shell_interval(xs, n, x, hint)) << "x " << x << " hint " << hint;
        }
    }
}

// A model level that a one-way walk down the spherical intervals would pass
// by (one above the top shell, one whose depth goes back up) is located by
// search; the levels after it are not disturbed, and none keeps the value of
// an earlier call.
TEST(Firstz, ModelLevelsOffTheDownwardWalkAreLocated) {
    auto g = std::make_unique<test::Geometry>();
    Io io;
    test::example_atmosphere(*g, io);
    test::wavelength(*g, io, test::coefray_312, test::coefo3_312);
    const double sza = 60.0;
    beam(*g, io, sza);
    const FArray1<double, nlev> reference = g->trbeam;
    const Thkns grid = g->thkns;
    struct Case {
        int level;
        double ttl;
        int same_as;  // a reference level with the same depth, or 0
    };
    for (Case c : {Case{2, g->chpmn.xs(1) - 1.0, 0}, Case{6, grid.ttl(3), 3}, Case{40, grid.ttl(2), 2}}) {
        g->thkns = grid;
        g->thkns.ttl(c.level) = c.ttl;
        for (int k = 1; k <= nlev; ++k) g->trbeam(k) = std::numeric_limits<double>::quiet_NaN();
        beam(*g, io, sza);
        for (int k = 1; k <= g->incp1; ++k) {
            if (k == c.level) continue;
            ASSERT_EQ(reference(k), g->trbeam(k)) << "level " << k << " with level " << c.level << " moved";
        }
        const double t = g->trbeam(c.level);
        if (c.same_as != 0) {
            EXPECT_EQ(reference(c.same_as), t) << c.level;
        }
        // Above the top shell: less than the level's whole vertical depth is
        // crossed, so the beam is still there and above the next level's
        EXPECT_TRUE(t > reference(c.level + 1) && t <= 1.0) << c.level << ": " << t;
    }
}

// The beam's debug tables go to the debug file when jprint(7) is 1 (not for
// other values): the Chapman parameters, two lines per spherical level, the
// spline table (the last line's coefficients, which belong to no interval,
// are zero), the flux and one line per model level.
TEST(Firstz, DebugTablesWhenTheSwitchIsOne) {
    for (int on : {0, 1, 2}) {
        test::ScratchDir dir;
        auto g = std::make_unique<test::Geometry>();
        std::ostringstream out, err;
        Io io(out, err);
        test::example_atmosphere(*g, io);
        test::wavelength(*g, io, test::coefray_312, test::coefo3_312);
        io.open(33, "dev_nul");
        g->switches.jprint(7) = on;
        beam(*g, io, 30.0);
        io.close(33);
        const auto lines = test::file_lines("dev_nul");
        if (on != 1) {
            EXPECT_TRUE(lines.empty()) << on;
            continue;
        }
        const std::size_t lmax = 487, n1 = std::size_t(g->incp1);
        ASSERT_EQ(4 + 2 * lmax + 2 + lmax + 2 + n1, lines.size());
        EXPECT_EQ(" firstz debug output", lines[0]);
        EXPECT_EQ(" sqchp,amu,chpn", lines[1].substr(0, 15));
        EXPECT_EQ(15u + 36u, lines[1].size());
        EXPECT_EQ(" sqchx,amu,chxn", lines[2].substr(0, 15));
        EXPECT_EQ(" chpp chxx (h(i)-1.0)*r zs(i)/exp(xs(i)) omerf(dsqrt(h(i)/pscaleforg*0.5)*amuo,amuo,"
                  "dsqrt(pi*(h(i)/pscaleforg*0.5)))",
                  lines[3]);
        EXPECT_EQ(5u * 11u, lines[4].size());  // the five values of the first level
        EXPECT_EQ(" \t\t", lines[4 + 2 * lmax]);
        const std::string& last = lines[4 + 2 * lmax + 2 + lmax - 1];
        EXPECT_EQ("  0.0000E+00", last.substr(24, 12)) << last;
        EXPECT_EQ("  0.0000E+00", last.substr(60, 12)) << last;
        EXPECT_NE(std::string::npos, lines[4 + 3 * lmax + 2].find("firstz. fs"));
        EXPECT_EQ("   1  0.1000E+01", lines[4 + 3 * lmax + 4].substr(0, 16));
    }
}

// The header of the debug table prints, for the ray's cosine at the top
// level, that of the ray to level 1, |cos sza|: positive with the sun below
// the horizon too, where the ray reaches the top level climbing out of its
// tangent point.
TEST(Firstz, DebugHeaderPrintsTheTopCosineOfTheRayToLevelOne) {
    for (double sza : {30.0, 95.0}) {
        test::ScratchDir dir;
        auto g = std::make_unique<test::Geometry>();
        std::ostringstream out, err;
        Io io(out, err);
        test::example_atmosphere(*g, io);
        test::wavelength(*g, io, test::coefray_312, test::coefo3_312);
        io.open(33, "dev_nul");
        g->switches.jprint(7) = 1;
        beam(*g, io, sza);
        io.close(33);
        const auto lines = test::file_lines("dev_nul");
        ASSERT_GT(lines.size(), 3u);
        auto header = [&](const char* name, double sq, double ch) {
            char text[64];
            std::snprintf(text, sizeof text, "%15s%12.4E%12.4E%12.4E", name, sq, std::abs(std::cos(sza * g->consts.dtr)),
                          ch);
            return std::string(text);
        };
        EXPECT_EQ(header("sqchp,amu,chpn", g->chpmn.sqchp, g->chpmn.chpn), lines[1]) << sza;
        EXPECT_EQ(header("sqchx,amu,chxn", g->chpmn.sqchx, g->chpmn.chxn), lines[2]) << sza;
    }
}

}  // namespace
}  // namespace veskal
