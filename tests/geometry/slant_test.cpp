#include "geometry/slant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/example.h"
#include "support/scratch.h"

namespace veskal {
namespace {

// Sums, differences, logarithms and integer powers of a few hundred depths
constexpr double rounding = 1e-12;
// The profile spline of ln total depth carried onto the shells: its knots
// reproduce the profile up to a few hundred units in the last place
constexpr double spline_rounding = 1e-11;
constexpr double earth_radius = 6378.145;  // km

// Cumulative Rayleigh depth above level i: the shell depths summed from the top
double rayleigh_above(const test::Geometry& run, int i) {
    double sum = 0.0;
    for (int k = 1; k <= i; ++k) sum += run.ps(k);
    return sum;
}

// For every gravity correction: 487 levels 1/6 km apart from 81 km down to
// the ground, positive shell depths adding up to the Rayleigh depth of the
// ground, total depths never below Rayleigh and agreeing with the profile at
// the ground; at the whole kilometres the Rayleigh depth above the level is
// coefray p f(p) for the closed-form gravity factors.
TEST(Slant, ShellsSpanTheAtmosphereAndTheirDepthsAddUpToTheGround) {
    for (int gc_type : {0, 1, 2, 3, 4}) {
        for (double coefray : {test::coefray_312, 0.05}) {
            auto run = std::make_unique<test::Geometry>();
            Io io;
            test::example_atmosphere(*run, io, gc_type);
            test::wavelength(*run, io, coefray, test::coefo3_312);
            const test::Geometry& r = *run;
            const std::string what = "gc_type " + std::to_string(gc_type) + " coefray " + std::to_string(coefray);

            ASSERT_EQ(487, r.lmax) << what;
            EXPECT_EQ(6.0 * earth_radius, r.s) << what;
            EXPECT_NEAR(1.0 + 81.0 / earth_radius, r.h(1), 1e-15) << what;
            EXPECT_EQ(1.0, r.h(487)) << what;
            for (int i = 2; i <= 487; ++i) {
                ASSERT_NEAR(1.0 / (6.0 * earth_radius), r.h(i - 1) - r.h(i), 1e-15) << what << " level " << i;
                ASSERT_GT(r.ps(i), 0.0) << what << " level " << i;
                ASSERT_GE(r.chpmn.dxs(i), r.ps(i)) << what << " level " << i;
                ASSERT_GT(r.chpmn.xs(i), r.chpmn.xs(i - 1)) << what << " level " << i;
            }
            const double ground = std::exp(r.thkns.tsl(101));
            EXPECT_NEAR(ground, rayleigh_above(r, 487), rounding * ground) << what;
            // The total depth of the ground is the profile's at 1 atm
            EXPECT_NEAR(r.t(101), std::exp(r.chpmn.xs(487)), spline_rounding * r.t(101)) << what;
            EXPECT_EQ(r.chpmn.xs(1), std::log(r.chpmn.dxs(1))) << what;

            for (int km = 1; km <= 81; ++km) {
                const int i = 487 - 6 * km;  // level at km kilometres
                const double p = r.atm_101.pshold(km + 1);
                double f = 1.0;
                if (gc_type == 1) f = std::pow(1.0 - 6.95 / earth_radius * std::log(p), 2);
                if (gc_type > 1) continue;
                const double expect = coefray * p * f;
                EXPECT_NEAR(expect, rayleigh_above(r, i), rounding * expect) << what << " at " << km << " km";
            }
        }
    }
}

// An isothermal atmosphere of scale height H with an absorber mixed like the
// air: the Rayleigh depth above altitude z is coefray exp(-z/H) at every
// level (exponential within each kilometre), the total depth (1 + k) times
// it, and both Chapman parameters are (r + 81 km)/H.
TEST(Slant, ExponentialAtmosphereGivesItsScaleHeight) {
    struct Case {
        double H, coefray, k;
    };
    for (Case c : {Case{7.0, 1.0, 0.5}, Case{5.5, 0.3, 0.2}, Case{9.0, 2.0, 3.0}}) {
        auto run = std::make_unique<test::Geometry>();
        Io io;
        test::exponential_atmosphere(*run, io, c.H, c.coefray, std::log(1.0 + c.k));
        test::shells(*run, io);
        const test::Geometry& r = *run;
        const std::string what = "H " + std::to_string(c.H);
        for (int i = 1; i <= 487; ++i) {
            const double z = (r.h(i) - 1.0) * earth_radius;
            const double above = c.coefray * std::exp(-z / c.H);
            ASSERT_NEAR(above, rayleigh_above(r, i), rounding * above) << what << " level " << i;
            ASSERT_NEAR(std::log((1.0 + c.k) * above), r.chpmn.xs(i), spline_rounding) << what << " level " << i;
        }
        const double X = (earth_radius + 81.0) / c.H;
        EXPECT_NEAR(X, r.chpmn.xp, rounding * X) << what;
        EXPECT_NEAR(X, r.chpmn.xx, 1e-8 * X) << what;  // from absorber depths that are differences of the spline
        EXPECT_NEAR(std::sqrt(X / 2.0), r.chpmn.sqchp, rounding * X) << what;
        EXPECT_NEAR(std::sqrt(3.1415926535 * X / 2.0), r.chpmn.chpn, rounding * X) << what;
        EXPECT_NEAR(std::sqrt(X / 2.0), r.chpmn.sqchx, 1e-8 * X) << what;
        EXPECT_NEAR(std::sqrt(3.1415926535 * X / 2.0), r.chpmn.chxn, 1e-8 * X) << what;
    }
}

// Where the profile's total depth falls below its Rayleigh depth, the shells
// carry the Rayleigh depth: no absorber anywhere, so none above the top and
// no absorber Chapman parameters. An absorber confined to the top of the
// atmosphere, whose shell depths shrink over the 20 km below level 2, takes
// the mean of its local scale heights near the top, each at least H there.
TEST(Slant, AbsorberParametersWithoutAMixedAbsorber) {
    {
        auto run = std::make_unique<test::Geometry>();
        Io io;
        test::exponential_atmosphere(*run, io, 7.0, 1.0, -0.01);
        run->chpmn.chxn = run->chpmn.sqchx = run->chpmn.xx = 5.0;  // left from an earlier wavelength
        test::shells(*run, io);
        const test::Geometry& r = *run;
        double above = 0.0;
        for (int i = 1; i <= 487; ++i) {
            above += r.ps(i);
            ASSERT_NEAR(std::log(above), r.chpmn.xs(i), rounding) << i;
            ASSERT_EQ(r.ps(i), r.chpmn.dxs(i)) << i;
        }
        EXPECT_EQ(0.0, r.chpmn.chxn);
        EXPECT_EQ(0.0, r.chpmn.sqchx);
        EXPECT_EQ(0.0, r.chpmn.xx);
        EXPECT_GT(r.chpmn.chpn, 0.0);
    }
    {
        // Absorber column above pressure p: A0 (1 - exp(-p/p1)), saturating
        // below p1 = 3e-5 atm (about 73 km)
        const double H = 7.0, A0 = 1e-4, p1 = 3e-5;
        auto run = std::make_unique<test::Geometry>();
        Io io;
        test::exponential_atmosphere(*run, io, H, 1.0, 0.0);
        for (int i = 1; i <= nlev101; ++i) {
            const double p = std::exp(run->thkns.tsl(i));
            run->tl(i) = std::log(p + A0 * (1.0 - std::exp(-p / p1)));
        }
        splset(io, run->thkns.tsl.all(), run->tl.all(), run->coftl.all(), nlev101);
        test::shells(*run, io);
        const test::Geometry& r = *run;
        const double a2 = r.chpmn.dxs(2) - r.ps(2), a122 = r.chpmn.dxs(122) - r.ps(122);
        ASSERT_GT(a2, a122);  // the case under test
        ASSERT_GT(r.chpmn.dxs(1) - r.ps(1), 0.0);
        const double Xmax = (earth_radius + 81.0) / H;
        EXPECT_GT(r.chpmn.xx, 0.0);
        EXPECT_LT(r.chpmn.xx, Xmax);
        EXPECT_NEAR(std::sqrt(r.chpmn.xx / 2.0), r.chpmn.sqchx, rounding);
        EXPECT_NEAR(std::sqrt(3.1415926535 * r.chpmn.xx / 2.0), r.chpmn.chxn, rounding);
    }
}

// Levels deeper than the 1-atm profile level (a one-kilometre level whose
// Rayleigh depth exceeds the ground's: here the profile's Rayleigh depths are
// 0.2 in the logarithm below the shells') are beyond the walk over the profile
// knots: they take the last interval's cubic, not the values a previous
// wavelength left in the record.
TEST(Slant, LevelsBelowTheDeepestProfileLevelExtendTheLastInterval) {
    const double k = 0.5;
    auto run = std::make_unique<test::Geometry>();
    Io io;
    test::exponential_atmosphere(*run, io, 7.0, 1.0, std::log(1.0 + k));
    for (int i = 1; i <= nlev101; ++i) {
        run->thkns.tsl(i) -= 0.2;
        run->tl(i) = run->thkns.tsl(i) + std::log(1.0 + k);
    }
    splset(io, run->thkns.tsl.all(), run->tl.all(), run->coftl.all(), nlev101);
    for (int i = 1; i <= nmax; ++i) run->chpmn.xs(i) = std::numeric_limits<double>::quiet_NaN();
    test::shells(*run, io);
    const test::Geometry& r = *run;
    int beyond = 0;
    double above = 0.0;
    for (int i = 1; i <= 487; ++i) {
        above += r.ps(i);
        beyond += i < 487 && std::log(above) > r.thkns.tsl(101);
        ASSERT_NEAR(std::log((1.0 + k) * above), r.chpmn.xs(i), rounding) << i;
    }
    EXPECT_GT(beyond, 0);
}

// A subdivision that would not fit the arrays of the shells ends the run.
TEST(Slant, RefusesASubdivisionBeyondItsArrays) {
    for (int nsub : {0, 7}) {
        auto run = std::make_unique<test::Geometry>();
        std::ostringstream out, err;
        Io io(out, err);
        test::exponential_atmosphere(*run, io, 7.0, 1.0, 0.0);
        run->contrl.nsub = nsub;
        run->lmax = 82;
        try {
            slant(run->h, run->ps, run->coftl, run->s, run->lmax, run->chpmn, run->atm_101, run->atmos, run->thkns,
                  run->contrl, run->switches, run->consts, io);
            FAIL() << nsub;
        } catch (const RunStop& s) {
            EXPECT_EQ(1, s.status);
        }
        EXPECT_NE(std::string::npos, out.str().find("slant. nsub =")) << out.str();
    }
}

// Air whose shells do not thin out upward has no scale height: its Chapman
// parameters are 0, like those of absorbers without one, and nothing is
// infinite or undefined.
TEST(Slant, AirWithoutAScaleHeightTakesZeroParameters) {
    auto run = std::make_unique<test::Geometry>();
    Io io;
    test::exponential_atmosphere(*run, io, 7.0, 1.0, 0.0);
    for (int i = 1; i <= nlev82; ++i) run->atm_101.pshold(i) = 1.0;
    run->chpmn.chpn = run->chpmn.sqchp = run->chpmn.xp = 5.0;  // left from an earlier wavelength
    test::shells(*run, io);
    EXPECT_EQ(0.0, run->chpmn.chpn);
    EXPECT_EQ(0.0, run->chpmn.sqchp);
    EXPECT_EQ(0.0, run->chpmn.xp);
    for (int i = 1; i <= 487; ++i) ASSERT_TRUE(std::isfinite(run->chpmn.xs(i)) && std::isfinite(run->chpmn.dxs(i))) << i;
}

// The debug tables of the shells go to the debug file under jprint(7) only:
// the kilometre table (82 lines), the refined table (487 lines), the shell
// table on a new page (two levels per line) and the scale heights.
TEST(Slant, DebugTablesUnderTheirSwitch) {
    for (int on : {0, 1}) {
        test::ScratchDir dir;
        auto run = std::make_unique<test::Geometry>();
        std::ostringstream out, err;
        Io io(out, err);
        io.open(33, "dev_nul");
        test::example_atmosphere(*run, io, 0);
        run->switches.jprint(7) = on;
        test::wavelength(*run, io, test::coefray_312, test::coefo3_312);
        io.close(33);
        const auto lines = test::file_lines("dev_nul");
        if (on == 0) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_GT(lines.size(), 82u + 487u + 244u);
        EXPECT_EQ("slant. debugging output-------", lines[0]);
        EXPECT_EQ(" slant. ps after gc ", lines[1]);
        // Ground level first: altitude 0, the Rayleigh depth of 1 atm
        EXPECT_EQ("    0.0000E+00    1.0275E+00", lines[3]);
        EXPECT_EQ("    8.1000E+01", lines[3 + 81].substr(0, 14));
        EXPECT_NE(std::string::npos, lines[87].find("slant. lmax now equals"));
        EXPECT_NE(std::string::npos, lines[87].find("487"));
        EXPECT_EQ("  8.1000E+01", lines[89].substr(0, 12));
        EXPECT_EQ("  0.0000E+00  1.0275E+00", lines[89 + 486]);
        std::size_t page = 0;
        while (page < lines.size() && lines[page].rfind("1", 0) != 0) ++page;
        ASSERT_LT(page + 2 + 244, lines.size());
        EXPECT_EQ("1     h              ps              xs             dxs", lines[page].substr(0, 55));
        EXPECT_EQ(",", lines[page + 1]);
        EXPECT_EQ(" 8.1000E+01", lines[page + 2].substr(0, 11));
        EXPECT_NE(std::string::npos, lines.back().find("slant. scalp scalx"));
    }
}

}  // namespace
}  // namespace veskal
