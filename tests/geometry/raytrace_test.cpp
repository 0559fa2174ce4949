#include "geometry/raytrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "geometry/refraction.h"

namespace veskal {
namespace {

constexpr double R = 6378.145;  // km
const double deg = std::acos(-1.0) / 180.0;

// Every slot beyond the path, up to those a grid of nlev levels uses, holds 0.
void expect_cleared_beyond(const Raypath& p, int nlev) {
    for (int k = p.npath + 1; k <= 2 * nlev + 1; ++k) {
        EXPECT_EQ(0.0, p.rpath(k)) << k;
        EXPECT_EQ(0.0, p.cpath(k)) << k;
        EXPECT_EQ(0.0, p.bpath(k)) << k;
    }
    for (int k = p.npath > 1 ? p.npath : 1; k <= 2 * nlev; ++k) {
        EXPECT_EQ(0.0, p.dspath(k)) << k;
        EXPECT_EQ(0, p.lpath(k)) << k;
    }
}

// A vertical ray does not bend: from the lowest level to the top it has a
// point on every level, its segments as long as the layers are thick, in
// layers nlev - 1 .. 1. A start on a level lies in the layer above it and an
// end on a level is reached through the layer below it.
TEST(Raytrace, VerticalRayCrossesEveryLayerStraight) {
    const Consts consts;
    Io io;
    auto grid = std::make_unique<Rfgrid>();
    const int n = 41;
    test::exponential_grid(*grid, n, 81.0, 0.0, 2.9e-4, 8.0, consts);
    auto p = std::make_unique<Raypath>();
    p->rpath.all()[2 * n + 1] = 7.0;  // beyond the grid's slots: left alone
    double bend = 1.0, th2 = 1.0;
    raytrace(0.0, 81.0, 0.0, R, *grid, bend, th2, *p, consts, io);
    EXPECT_EQ(0.0, bend);
    EXPECT_EQ(0.0, th2);
    ASSERT_EQ(n, p->npath);
    for (int k = 1; k <= n - 1; ++k) {
        EXPECT_NEAR(grid->zlev(n - k) - grid->zlev(n - k + 1), p->dspath(k), 1e-12) << k;
        EXPECT_EQ(n - k, p->lpath(k)) << k;
        EXPECT_EQ(R + grid->zlev(n + 1 - k), p->rpath(k)) << k;
    }
    expect_cleared_beyond(*p, n);
    EXPECT_EQ(7.0, p->rpath.all()[2 * n + 1]);

    // From level 30 to level 29 directly above it: one segment in layer 29
    raytrace(grid->zlev(30), grid->zlev(29), 0.0, R, *grid, bend, th2, *p, consts, io);
    ASSERT_EQ(2, p->npath);
    EXPECT_EQ(29, p->lpath(1));
    EXPECT_NEAR(grid->zlev(29) - grid->zlev(30), p->dspath(1), 1e-12);
    expect_cleared_beyond(*p, n);
}

// Where the refractivity is the same everywhere, a ray is a straight line:
// with the impact parameter rho = r1 sin(th1), a rising ray sweeps
// acos(rho/r2) - acos(rho/r1) up to r2, a descending one acos(rho/r1) +
// acos(rho/r2) through its tangent point, and one that meets the ground
// acos(rho/r1) - acos(rho/rg); their segments add up to the chords.
TEST(Raytrace, StraightLineWithoutRefractivityGradient) {
    const Consts consts;
    std::ostringstream out, err;
    Io io(out, err);  // each constant layer writes its two lines
    auto grid = std::make_unique<Rfgrid>();
    test::exponential_grid(*grid, 41, 81.0, 0.0, 2.5e-4, 0.0, consts);
    auto p = std::make_unique<Raypath>();
    struct Case {
        double z1, theta;
    };
    for (Case c : {Case{3.0, 70.0}, Case{0.0, 89.0}, Case{60.0, 95.0}, Case{80.0, 98.5}, Case{20.0, 100.0}}) {
        const double r1 = R + c.z1, r2 = R + 81.0, rho = r1 * std::sin(c.theta * deg);
        double bend = 0.0, th2 = 0.0;
        raytrace(c.z1, 81.0, c.theta * deg, R, *grid, bend, th2, *p, consts, io);
        double length = 0.0;
        for (int k = 1; k <= p->npath - 1; ++k) length += p->dspath(k);
        double angle = 0.0, chord = 0.0;
        if (c.theta <= 90.0) {
            angle = std::acos(rho / r2) - std::acos(rho / r1);
            chord = std::sqrt(r2 * r2 - rho * rho) - std::sqrt(r1 * r1 - rho * rho);
        } else if (rho > R) {
            angle = std::acos(rho / r1) + std::acos(rho / r2);
            chord = std::sqrt(r2 * r2 - rho * rho) + std::sqrt(r1 * r1 - rho * rho);
        } else {
            angle = std::acos(rho / r1) - std::acos(rho / R);
            chord = std::sqrt(r1 * r1 - rho * rho) - std::sqrt(R * R - rho * rho);
            EXPECT_NEAR(180.0 - std::asin(rho / R) / deg, th2 / deg, 1e-6) << c.theta;
            EXPECT_EQ(R, p->rpath(p->npath));
        }
        EXPECT_NEAR(angle, bend, 1e-7 * angle) << c.z1 << " " << c.theta;
        EXPECT_NEAR(chord, length, 1e-6 * chord) << c.z1 << " " << c.theta;
        EXPECT_EQ(r1, p->rpath(1));
    }
}

// Along a traced path through an exponential atmosphere the invariant
// (1 + N)(R + z) sin(theta) keeps its starting value at every point. A
// descending ray runs down to its tangent point (cosines negative) and up
// again, its tangent point once, its central angle growing from 0, each
// segment in the layer that holds its ends; also from near the top with the
// tangent point near the ground, where the path fills most of its slots.
TEST(Raytrace, PathKeepsTheRayInvariant) {
    const Consts consts;
    Io io;
    auto grid = std::make_unique<Rfgrid>();
    test::exponential_grid(*grid, 487, 81.0, 0.0, 2.9e-4, 8.0, consts);
    auto p = std::make_unique<Raypath>();
    struct Case {
        double z1, theta;
    };
    auto N = [](double z) { return 2.9e-4 * std::exp(-z / 8.0); };
    // From 80 km with the tangent point at 1 km
    const double tangent_low = 180.0 - std::asin((1.0 + N(1.0)) * (R + 1.0) / ((1.0 + N(80.0)) * (R + 80.0))) / deg;
    for (Case c : {Case{3.0, 70.0}, Case{40.0, 93.0}, Case{80.0, tangent_low}, Case{10.0, 91.0}, Case{20.0, 93.0}}) {
        double bend = 0.0, th2 = 0.0;
        raytrace(c.z1, 81.0, c.theta * deg, R, *grid, bend, th2, *p, consts, io);
        const double inv = (1.0 + N(c.z1)) * (R + c.z1) * std::sin(c.theta * deg);
        const int n = p->npath;
        ASSERT_GT(n, 1);
        int lowest = 1;
        for (int k = 1; k <= n; ++k) {
            const double r = p->rpath(k);
            const double st = std::sqrt(1.0 - p->cpath(k) * p->cpath(k));
            EXPECT_NEAR(inv, (1.0 + N(r - R)) * r * st, 1e-7) << c.theta << " point " << k;
            if (r < p->rpath(lowest)) lowest = k;
        }
        for (int k = 1; k <= n - 1; ++k) {
            // Down to the tangent point, then up
            if (k < lowest) {
                EXPECT_LT(p->rpath(k + 1), p->rpath(k)) << k;
                EXPECT_LT(p->cpath(k), 0.0) << k;
            } else {
                EXPECT_GT(p->rpath(k + 1), p->rpath(k)) << k;
            }
            EXPECT_GT(p->bpath(k + 1), p->bpath(k)) << k;
            const int l = p->lpath(k);
            for (double r : {p->rpath(k), p->rpath(k + 1)}) {
                EXPECT_LE(r - R, grid->zlev(l) + consts.eps) << c.theta << " segment " << k;
                EXPECT_GE(r - R, grid->zlev(l + 1) - consts.eps) << c.theta << " segment " << k;
            }
        }
        EXPECT_EQ(0.0, p->bpath(1));
        EXPECT_NEAR(bend, p->bpath(n), 1e-15);
        EXPECT_EQ(R + 81.0, p->rpath(n));
        EXPECT_EQ(c.theta > 90.0, lowest > 1);
        expect_cleared_beyond(*p, 487);
    }
}

// A descending ray that meets the ground ends there: its points run from the
// start down to the lowest level, central angles falling to 0 at the ground
// and cosines positive, its zenith angle on the ground beyond 90 degrees.
TEST(Raytrace, RayToTheGroundEndsOnTheLowestLevel) {
    const Consts consts;
    Io io;
    auto grid = std::make_unique<Rfgrid>();
    for (double zlow : {0.0, 1.0}) {
        test::exponential_grid(*grid, 487, 81.0, zlow, 2.9e-4, 8.0, consts);
        auto p = std::make_unique<Raypath>();
        double bend = 0.0, th2 = 0.0;
        raytrace(20.0, 81.0, 100.0 * deg, R, *grid, bend, th2, *p, consts, io);
        const int n = p->npath;
        ASSERT_GT(n, 1);
        EXPECT_EQ(R + 20.0, p->rpath(1));
        EXPECT_EQ(R + zlow, p->rpath(n));
        EXPECT_GT(th2, 0.5 * std::acos(-1.0));
        EXPECT_EQ(bend, p->bpath(1));
        EXPECT_EQ(0.0, p->bpath(n));
        for (int k = 1; k <= n - 1; ++k) {
            EXPECT_LT(p->rpath(k + 1), p->rpath(k)) << k;
            EXPECT_LT(p->bpath(k + 1), p->bpath(k)) << k;
            EXPECT_GT(p->cpath(k), 0.0) << k;
        }
        expect_cleared_beyond(*p, 487);
    }
}

// The direction alone, as the search for the apparent sun traces its trials,
// is that of the whole path to the last bit: rising rays, rays through a
// tangent point and rays to the ground, from every height.
TEST(RayDirection, EqualsTheTracedPathBitForBit) {
    const Consts consts;
    Io io;
    auto grid = std::make_unique<Rfgrid>();
    test::exponential_grid(*grid, 487, 81.0, 0.0, 2.9e-4, 8.0, consts);
    auto full = std::make_unique<Raypath>();
    auto work = std::make_unique<Raypath>();
    int n = 0;
    for (double z1 : {0.0, 0.1, 5.0, 40.0, 80.0, 81.0}) {
        for (double theta = 0.0; theta <= 110.0; theta += 2.5) {
            double bend = 0.0, th2 = 0.0, bend_d = 1.0, th2_d = 1.0;
            raytrace(z1, 81.0, theta * deg, R, *grid, bend, th2, *full, consts, io);
            ray_direction(z1, 81.0, theta * deg, R, *grid, bend_d, th2_d, *work, consts, io);
            EXPECT_EQ(bend, bend_d) << z1 << " " << theta;
            EXPECT_EQ(th2, th2_d) << z1 << " " << theta;
            n += full->npath > 1 && full->cpath(1) < 0.0;  // through a tangent point
        }
    }
    EXPECT_GT(n, 5);
}

}  // namespace
}  // namespace veskal
