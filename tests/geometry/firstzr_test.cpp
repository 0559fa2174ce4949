#include "geometry/firstzr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>

#include "geometry/crfndx.h"
#include "geometry/example.h"
#include "geometry/firstz.h"
#include "geometry/refracray.h"
#include "support/scratch.h"

namespace veskal {
namespace {

// The example atmosphere at 312 nm with its shells, and the refractivity of
// the wavelength, or almost none (scale): 1e-9 of the pressure in atm.
std::unique_ptr<test::Geometry> example(Io& io, bool refracting) {
    auto g = std::make_unique<test::Geometry>();
    test::example_atmosphere(*g, io);
    test::wavelength(*g, io, test::coefray_312, test::coefo3_312);
    crfndx(3120.0, g->atm_101);
    if (!refracting)
        for (int i = 1; i <= nlev101; ++i) g->atm_101.rfndx(i) = 1e-9 * g->atm_101.p_101(i);
    return g;
}

void refracted(test::Geometry& g, Io& io, double sza, double& dbendmin) {
    firstzr(g.h, g.ps, g.trbeam, sza, 3120.0, g.lmax, g.incp1, g.chpmn, g.thkns, g.atm_101, g.switches, g.consts,
            dbendmin, g.out, io);
}

void straight(test::Geometry& g, Io& io, double sza) {
    firstz(g.h, g.ps, g.trbeam, sza, g.s, g.lmax, g.incp1, g.chpmn, g.thkns, g.switches, g.consts, g.out, io);
}

// Slant optical depth of the beam at model level k (+inf where it is 0)
double depth(const test::Geometry& g, int k) { return -std::log(g.trbeam(k)); }

// Without a refractivity gradient worth the name the refracted rays are the
// straight ones: the beam is the spherical beam of straight rays at every
// model level, from the zenith to below the horizon (segments that start at a
// tangent point included), and the same levels lie in the shadow to within
// the two spherical levels next to its edge.
TEST(Firstzr, WithoutRefractionItIsTheStraightBeam) {
    std::ostringstream out, err;
    Io io(out, err);
    auto g = example(io, false);
    double dbendmin = dbendmin_initial;
    for (double sza : {0.0, 30.0, 60.0, 85.0, 88.0, 89.5, 91.0, 92.0, 95.0}) {
        straight(*g, io, sza);
        const auto line = g->trbeam;
        const double fs = g->out.fs;
        refracted(*g, io, sza, dbendmin);
        // The top of the column: the whole beam with the sun up; below the
        // horizon that of the top spherical level, here the Chapman column of
        // its straight ray (an exponential atmosphere with the top's scale
        // heights) against the shells summed down to the tangent point and up
        if (sza <= 90.0) {
            EXPECT_EQ(1.0, g->trbeam(1)) << sza;
        } else {
            EXPECT_LT(g->trbeam(1), 1.0) << sza;
            EXPECT_NEAR(-std::log(line(1)), depth(*g, 1), 2e-3 * -std::log(line(1))) << sza;
        }
        // The Akima and the spline interpolation of the spherical levels
        // differ by a few parts in 1e5, more next to the shadow's edge
        const double tol = sza < 90.0 ? 1e-4 : 1e-3;
        int dark = 0, dark_straight = 0;
        for (int k = 2; k <= g->incp1; ++k) {
            dark += g->trbeam(k) == 0.0;
            dark_straight += line(k) == 0.0;
            if (g->trbeam(k) == 0.0 || line(k) == 0.0) continue;
            EXPECT_NEAR(-std::log(line(k)), depth(*g, k), tol * -std::log(line(k))) << sza << " level " << k;
        }
        EXPECT_NEAR(dark_straight, dark, 2) << sza;
        EXPECT_NEAR(fs, g->out.fs, 1e-4 * fs) << sza;
    }
    EXPECT_EQ(dbendmin_initial, dbendmin);
}

// Refraction lifts the apparent sun: with the sun high the beam and the flux
// on the ground hardly change (fs is cos(sza) trbeam(incp1) within 1e-4);
// toward the horizon every level gets more of the beam than along straight
// rays, the ground most, and below the horizon the beam reaches levels in the
// geometric shadow while the ground, in the shadow, gets no direct flux.
TEST(Firstzr, RefractionLiftsTheBeamTowardTheHorizon) {
    std::ostringstream out, err;
    Io io(out, err);
    auto g = example(io, true);
    double dbendmin = dbendmin_initial;
    refracted(*g, io, 30.0, dbendmin);
    EXPECT_NEAR(std::cos(30.0 * g->consts.dtr) * g->trbeam(g->incp1), g->out.fs, 1e-4 * g->out.fs);
    const auto high = g->trbeam;
    straight(*g, io, 30.0);
    for (int k = 2; k <= g->incp1; ++k) EXPECT_NEAR(depth(*g, k), -std::log(high(k)), 1e-4 * depth(*g, k)) << k;

    for (double sza : {60.0, 85.0, 88.0, 89.5, 91.0, 92.0, 95.0}) {
        straight(*g, io, sza);
        const auto line = g->trbeam;
        refracted(*g, io, sza, dbendmin);
        if (sza <= 90.0) {
            EXPECT_EQ(1.0, g->trbeam(1)) << sza;
        } else {
            EXPECT_GT(g->trbeam(1), 0.0) << sza;
            EXPECT_LT(g->trbeam(1), 1.0) << sza;
        }
        int dark = 0, dark_straight = 0;
        for (int k = 2; k <= g->incp1; ++k) {
            dark += g->trbeam(k) == 0.0;
            dark_straight += line(k) == 0.0;
            // Where refraction changes little, up to the interpolation and the
            // tolerance of the search for the apparent sun
            if (line(k) > 0.0) {
                EXPECT_LE(depth(*g, k), (1.0 + 1e-3) * -std::log(line(k))) << sza << " level " << k;
            }
        }
        if (sza < 90.0) {
            EXPECT_GT(g->trbeam(g->incp1), (sza < 85.0 ? 1.0 : 1.1) * line(g->incp1)) << sza;
            EXPECT_GT(g->out.fs, 0.0);
        } else {
            EXPECT_LT(dark, dark_straight) << sza;
            EXPECT_EQ(0.0, g->trbeam(g->incp1)) << sza;
            EXPECT_EQ(0.0, g->out.fs) << sza;
        }
    }
    EXPECT_EQ(dbendmin_initial, dbendmin);
}

// The sun beyond the shadow of the top shell (99.1 degrees for straight rays,
// about a degree later with refraction) leaves the whole column in the night:
// no model level, the top one included, gets any direct beam, and the ground
// none. Near the antisolar point the Chapman column of the top level
// overflows; nothing undefined reaches the beam.
TEST(Firstzr, SunBeyondTheTopShellsShadowLightsNoLevel) {
    std::ostringstream out, err;
    Io io(out, err);
    auto g = example(io, true);
    double dbendmin = dbendmin_initial;
    for (double sza : {101.0, 120.0, 150.0, 170.0, 179.0, 180.0}) {
        for (int k = 1; k <= g->incp1; ++k) g->trbeam(k) = std::numeric_limits<double>::quiet_NaN();
        refracted(*g, io, sza, dbendmin);
        for (int k = 1; k <= g->incp1; ++k) ASSERT_EQ(0.0, g->trbeam(k)) << sza << " level " << k;
        EXPECT_EQ(0.0, g->out.fs) << sza;
    }
}

// A negative solar zenith angle is the sun at the same height on the other
// side of the vertical: the beam and the ground flux of its magnitude, to the
// last bit, with the sun high, near the horizon, on it and below it.
TEST(Firstzr, NegativeAngleGivesTheBeamOfItsMagnitude) {
    std::ostringstream out, err;
    Io io(out, err);
    auto g = example(io, true);
    double dbendmin = dbendmin_initial;
    for (double sza : {30.0, 89.5, 90.0, 120.0}) {
        refracted(*g, io, sza, dbendmin);
        const auto plus = g->trbeam;
        const double fs = g->out.fs;
        refracted(*g, io, -sza, dbendmin);
        for (int k = 1; k <= g->incp1; ++k) ASSERT_EQ(plus(k), g->trbeam(k)) << sza << " level " << k;
        EXPECT_EQ(fs, g->out.fs) << sza;
    }
    EXPECT_EQ(dbendmin_initial, dbendmin);
}

// A ground above the lowest profile level (0.9 atm, near 0.9 km) still sees
// the sun when it stands below the ground's own horizon, kept out of the
// shadow by the dip of that horizon (about 1 degree) and the refraction: at
// 90.6 and 90.8 degrees the beam reaches the ground along a rising ray, and
// the direct flux on the horizontal ground is 0, never negative.
TEST(Firstzr, RaisedGroundUnderASunBelowItsHorizonGetsNoNegativeFlux) {
    std::ostringstream out, err;
    Io io(out, err);
    auto g = std::make_unique<test::Geometry>();
    test::example_atmosphere(*g, io, 2, 0.9);
    test::wavelength(*g, io, test::coefray_312, test::coefo3_312);
    crfndx(3120.0, g->atm_101);
    ASSERT_GT(g->atm_101.zpnot, 0.5);
    double dbendmin = dbendmin_initial;
    for (double sza : {90.2, 90.6, 90.8}) {
        refracted(*g, io, sza, dbendmin);
        EXPECT_GT(g->trbeam(g->incp1), 0.0) << sza;
        if (sza < 90.5)
            EXPECT_GT(g->out.fs, 0.0) << sza;
        else
            EXPECT_EQ(0.0, g->out.fs) << sza;
    }
}

// With jprint(7) the debug file gets the direct flux and the beam of every
// model level; whatever the switches, the search for the second spherical
// level, and only that, writes its steps to standard output.
TEST(Firstzr, DebugTableAndTheSearchOfTheSecondLevel) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    Io io(out, err);
    auto g = example(io, true);
    double dbendmin = dbendmin_initial;
    io.open(33, "dev_nul");
    g->switches.jprint(7) = 1;
    refracted(*g, io, 60.0, dbendmin);
    io.close(33);
    const auto lines = test::file_lines("dev_nul");
    ASSERT_EQ(std::size_t(2 + g->incp1), lines.size());
    EXPECT_EQ(0u, lines[0].rfind(" firstz. fs ", 0));
    EXPECT_EQ(" i z exp(ttl(i))", lines[1]);
    // One "(i4,2e12.4)" row per model level, the last one the ground
    char number[8];
    std::snprintf(number, sizeof number, "%4d", g->incp1);
    EXPECT_EQ(number, lines.back().substr(0, 4));
    EXPECT_EQ(28u, lines.back().size());

    const auto said = test::split_lines(out.str());
    int searches = 0, second = 0;
    for (const auto& l : said) {
        searches += l.rfind("refracray. the apparent sza is", 0) == 0;
        second += l.rfind("refracray. for z= 80.83 the shadow", 0) == 0;
    }
    EXPECT_EQ(1, searches);
    EXPECT_EQ(1, second);
}

}  // namespace
}  // namespace veskal
