#include "geometry/refracray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/crfndx.h"
#include "geometry/example.h"
#include "geometry/refraction.h"
#include "support/scratch.h"

namespace veskal {
namespace {

constexpr double R = 6378.145;  // km
const double deg = std::acos(-1.0) / 180.0;
constexpr double arcmin = 60.0;  // per degree

// The profile levels of the example atmosphere with the refractivity of the
// wavelength wl (Angstrom), lifted by `lift` km.
std::unique_ptr<Rfgrid> example_grid(double wl, double lift = 0.0) {
    auto g = std::make_unique<test::Geometry>();
    Io io;
    test::example_atmosphere(*g, io);
    crfndx(wl, g->atm_101);
    auto grid = std::make_unique<Rfgrid>();
    for (int i = 1; i <= nlev101; ++i) {
        grid->zlev(i) = g->atm_101.z_101(i) + lift;
        grid->rflev(i) = g->atm_101.rfndx(i);
    }
    set_rfgrid(*grid, nlev101, g->consts);
    return grid;
}

// The true solar zenith angle (rad) at which the point zst enters the shadow,
// the first one that refracray counts as shadowed, by bisection to 1e-9 rad.
double shadow_edge(double zst, const Rfgrid& grid, double& dbendmin, const Consts& consts, Io& io) {
    auto path = std::make_unique<Raypath>();
    double lit = 80.0 * deg, dark = 130.0 * deg, thtap = 0.0;
    int lshadow = 0;
    while (dark - lit > 1e-9) {
        const double mid = 0.5 * (lit + dark);
        refracray(zst, mid, R, grid, thtap, *path, lshadow, false, dbendmin, consts, io);
        (lshadow == 1 ? dark : lit) = mid;
    }
    return dark;
}

// The apparent elevation of the sun seen from the ground exceeds its true
// elevation by the astronomical refraction of a standard formula, scaled to
// the refractivity at the ground: Saemundsson's formula holds for 1010 hPa,
// 10 C and visible light, and reproduces the refraction of a standard
// atmosphere to about 0.1 arcmin, 5 per cent of it at 60 degrees.
TEST(Refracray, AstronomicalRefractionAtTheGround) {
    const Consts consts;
    Io io;
    auto grid = example_grid(5893.0);
    ASSERT_EQ(0.0, grid->zlev(nlev101));
    // Refractivity of the formula's conditions at the sodium D lines
    const double nref = test::edlen_standard_air(0.5893) * (1010.0 / 1013.25) * (288.15 / 283.15);
    auto path = std::make_unique<Raypath>();
    double dbendmin = dbendmin_initial;
    for (double sza : {60.0, 80.0, 85.0, 88.0}) {
        double thtap = 0.0;
        int lshadow = 1;
        refracray(0.0, sza * deg, R, *grid, thtap, *path, lshadow, false, dbendmin, consts, io);
        EXPECT_EQ(0, lshadow);
        const double refraction = (sza * deg - thtap) / deg * arcmin;
        const double expect = test::saemundsson_refraction(90.0 - sza) * grid->rflev(nlev101) / nref;
        EXPECT_NEAR(expect, refraction, 0.05 * expect) << sza;
    }
    EXPECT_EQ(dbendmin_initial, dbendmin);
}

// A point at altitude z enters the Earth's shadow when the sun lies beyond
// 90 degrees by the dip of its horizon, acos(R/(R + z)), plus the bending of
// the grazing ray: at the ground the horizontal refraction of the standard
// formula, above it more (the ray bends again on its way up to the point),
// but less than twice that. Without a refractivity gradient the rays are
// straight and the shadow begins at 90 degrees plus the dip of the lowest
// level, acos((R + z_low)/(R + z)), less the margin dbendmin.
TEST(Refracray, ShadowBeginsBeyondTheDipOfTheHorizonByTheRefraction) {
    const Consts consts;
    Io io;
    auto grid = example_grid(5893.0);
    const double nref = test::edlen_standard_air(0.5893) * (1010.0 / 1013.25) * (288.15 / 283.15);
    // The sun on the apparent horizon lies 0.575 degrees below the true one
    const double horizontal = test::saemundsson_refraction(-0.575) * grid->rflev(nlev101) / nref;
    double dbendmin = dbendmin_initial;
    double below = 0.0;
    for (double z : {0.0, 1.0, 10.0, 40.0, 80.0}) {
        const double edge = shadow_edge(z, *grid, dbendmin, consts, io);
        const double excess = (edge / deg - 90.0 - std::acos(R / (R + z)) / deg) * arcmin;
        if (z == 0.0) {
            EXPECT_NEAR(horizontal, excess, 0.05 * horizontal);
        } else {
            EXPECT_GT(excess, below) << z;
            EXPECT_LT(excess, 2.0 * horizontal) << z;
        }
        below = excess;
    }
    EXPECT_EQ(dbendmin_initial, dbendmin);

    std::ostringstream out, err;
    Io quiet(out, err);  // every constant layer writes its two lines
    Rfgrid straight;
    test::exponential_grid(straight, 21, 80.0, 0.5, 2.5e-4, 0.0, consts);
    for (double z : {0.5, 10.0, 40.0}) {
        const double edge = shadow_edge(z, straight, dbendmin, consts, quiet);
        EXPECT_NEAR(0.5 * consts.pi + std::acos((R + 0.5) / (R + z)), edge + dbendmin, 1e-8) << z;
    }
}

// The ground of a grid is its lowest level: a profile grid lifted by 0.1 km
// (1 atm at 0.1 km) refracts the sun at its lowest level as much as the grid
// on the ground does at 0 km, and leaves the tolerance at its start.
TEST(Refracray, GridAboveTheGroundRefractsAsOnTheGround) {
    const Consts consts;
    Io io;
    auto ground = example_grid(3000.0);
    auto lifted = example_grid(3000.0, 0.1);
    auto path = std::make_unique<Raypath>();
    for (double sza : {70.0, 85.0, 89.0}) {
        double dbendmin = dbendmin_initial, on_ground = 0.0, on_lifted = 0.0;
        int lshadow = 1;
        refracray(0.0, sza * deg, R, *ground, on_ground, *path, lshadow, false, dbendmin, consts, io);
        refracray(0.1, sza * deg, R, *lifted, on_lifted, *path, lshadow, false, dbendmin, consts, io);
        EXPECT_EQ(0, lshadow);
        const double refraction = sza * deg - on_ground;
        EXPECT_NEAR(refraction, sza * deg - on_lifted, 0.01 * refraction) << sza;
        EXPECT_EQ(dbendmin_initial, dbendmin) << sza;
    }
}

// Over the whole range of lit angles, up to the edge of the shadow, at the
// ground, inside the atmosphere and just below the top: the apparent angle is
// a ray that reaches the top of the grid travelling toward the sun, never one
// that ends on the ground, also when a grown tolerance widens the margin at
// the edge; beyond the edge the point is shadowed with thtap = tht0, and its
// path is the grazing ray from the lowest level up to the point.
TEST(Refracray, ApparentRayReachesSpaceTowardTheSun) {
    const Consts consts;
    Io io;
    auto grid = example_grid(3000.0);
    auto path = std::make_unique<Raypath>();
    const double ztop = grid->zlev(1);
    // From the run's first call, and after the tolerance has grown to 0.05 degrees
    for (double start : {dbendmin_initial, 0.05 * deg}) {
        for (double zst : {0.0, 5.0, 30.0, ztop - 0.1, ztop}) {
            double dbendmin = start;
            const double edge = shadow_edge(zst, *grid, dbendmin, consts, io);
            std::vector<double> angles;
            for (double sza = 0.0; sza < edge / deg + 2.0; sza += sza < 80.0 ? 20.0 : 0.25)
                angles.push_back(sza * deg);
            // Close to the edge, where the trial rays graze the ground
            for (double before : {3e-3, 1e-3, 3e-4, 1e-4, 3e-5, 1e-5, 3e-6, 1e-6}) angles.push_back(edge - before);
            for (double tht0 : angles) {
                const double sza = tht0 / deg;
                double thtap = -1.0;
                int lshadow = -1;
                refracray(zst, tht0, R, *grid, thtap, *path, lshadow, false, dbendmin, consts, io);
                if (tht0 >= edge) {
                    EXPECT_EQ(1, lshadow) << zst << " " << sza;
                    EXPECT_EQ(tht0, thtap);
                    if (zst > grid->zlev(nlev101)) {
                        EXPECT_EQ(R + grid->zlev(nlev101), path->rpath(1));
                        EXPECT_EQ(R + zst, path->rpath(path->npath));
                    }
                    continue;
                }
                EXPECT_EQ(0, lshadow) << zst << " " << sza;
                ASSERT_TRUE(std::isfinite(thtap)) << zst << " " << sza;
                EXPECT_GE(thtap, 0.0);
                double bend = 0.0, th2 = 0.0;
                raytrace(zst, ztop, thtap, R, *grid, bend, th2, *path, consts, io);
                // Within the tolerance of the search while the sun stands
                // above the horizon; below it the three trials of the search
                // leave up to 0.005 degrees. (With the wide margin the rays
                // next to the edge are held back from the grazing ray by it.)
                if (start == dbendmin_initial) {
                    EXPECT_NEAR(tht0, bend + th2, sza < 90.0 ? dbendmin : 0.01 * deg) << zst << " " << sza;
                }
                if (zst < ztop) {
                    ASSERT_GT(path->npath, 1) << zst << " " << sza;
                    EXPECT_EQ(R + ztop, path->rpath(path->npath)) << zst << " " << sza;
                }
            }
            EXPECT_LT(dbendmin, start + 1e-3 * deg);
        }
    }
}

// The lines that the search for the point at 10 km and the true solar zenith
// angle sza (degrees) writes with its debug switch on; thtap its result.
std::vector<std::string> search_lines(const Rfgrid& grid, double sza, double& thtap) {
    const Consts consts;
    std::ostringstream out, err;
    Io io(out, err);
    auto path = std::make_unique<Raypath>();
    double dbendmin = dbendmin_initial;
    int lshadow = 0;
    refracray(10.0, sza * deg, R, grid, thtap, *path, lshadow, true, dbendmin, consts, io);
    return test::split_lines(out.str());
}

// With the debug switch the search writes its steps to standard output: the
// edge of the shadow, the tolerance, each trial and the apparent angle; with
// the sun overhead the first trial, the vertical ray, is the answer, a
// slanted sun takes three trials and the inverse quadratic through them, and
// a point in the shadow says so.
TEST(Refracray, DebugLinesOfTheSearch) {
    auto grid = example_grid(3000.0);
    char top[16];
    std::snprintf(top, sizeof top, "%12.4E", grid->zlev(1));
    double thtap = 1.0;
    auto lines = search_lines(*grid, 0.0, thtap);
    EXPECT_EQ(0.0, thtap);
    ASSERT_EQ(10u, lines.size());
    EXPECT_EQ("refracray. for z=  0.00 the shadow begins at", lines[0].substr(0, 44));
    EXPECT_EQ(55u, lines[0].size());
    EXPECT_EQ("refracray. for z= 10.00 the shadow begins at", lines[1].substr(0, 44));
    EXPECT_EQ(" deg. with an apparent sza of", lines[1].substr(50, 29));
    EXPECT_EQ(85u, lines[1].size());
    EXPECT_EQ("refracray. tht0-tht_shadow -94.", lines[2].substr(0, 31));
    EXPECT_EQ(34u, lines[2].size());
    EXPECT_EQ("refracray. the apparent sza for the shadow from rfndx is   92.", lines[3].substr(0, 62));
    EXPECT_EQ(" have set dbendmin to  0.0009999999702380257", lines[4]);
    EXPECT_EQ(std::string("refracray. calling raytrace for 1st guess  0.0000E+00  1.0000E+01") + top, lines[5]);
    EXPECT_EQ(std::string("refracray. rpl   1.0000E+01") + top, lines[6]);
    EXPECT_EQ(std::string("zst zfn   1.0000E+01") + top + "  0.0000E+00  0.0000E+00", lines[7]);
    EXPECT_EQ("     xi fi   0.00000000E+00  0.00000000E+00  0.00000000E+00", lines[8]);
    EXPECT_EQ("refracray. the apparent sza is   0.00for tht0     0.00    0.00", lines[9]);

    lines = search_lines(*grid, 30.0, thtap);
    ASSERT_EQ(15u, lines.size());
    for (int k : {8, 9, 10}) EXPECT_EQ("     xi fi ", lines[std::size_t(k)].substr(0, 11)) << k;
    for (int k : {11, 12, 13}) EXPECT_EQ(" refracray. li ", lines[std::size_t(k)].substr(0, 15)) << k;
    EXPECT_EQ("refracray. the apparent sza is  30.00for tht0    30.00   30.00", lines[14]);

    lines = search_lines(*grid, 120.0, thtap);
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ(" refracray.  This point is in the shadow", lines[5]);
}

}  // namespace
}  // namespace veskal
