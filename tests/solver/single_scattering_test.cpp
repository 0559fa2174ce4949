// With no sweep the solver's intensities are those of single scattering; they
// are checked here against the analytic result worked out from the Rayleigh
// phase matrix (tests/solver/rayleigh_single.h), at every scan angle and
// azimuth, for the light reflected to the top and transmitted to the ground,
// with and without depolarisation and absorption.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "solver/flat_atmosphere.h"
#include "solver/rayleigh_single.h"

namespace veskal {
namespace {

// The depth integral is taken by the trapezoid rule on the 201-layer model
// grid: its relative error stays below 5e-5 for sun and view cosines down to
// 0.08 (slant depths up to 3 here).
constexpr double kDepthQuadrature = 5e-5;
// Polarisation: every Stokes component shares the same depth integral, so
// their ratios are exact up to rounding.
constexpr double kRatioRounding = 1e-13;

TEST(Evalit, FirstOrderIsAnalyticSingleScattering) {
    struct Case {
        int ipol;
        double rhon;
        bool down;
        double absorb;
    };
    const Case cases[] = {
        {0, 0.0, false, 0.0}, {0, 0.0, true, 0.0},   {1, 0.0295, false, 0.0},
        {1, 0.0295, true, 0.0}, {1, 0.0295, false, 0.5}, {0, 0.0, true, 0.5},
    };
    auto run = std::make_unique<veskal::Run>();
    Io io;
    test::Scene sc;
    sc.itmax = 0;
    sc.tau = 0.1;
    sc.theta = {0.0, 30.0, 60.0, 75.0};
    sc.scan = {0.0, 20.0, 45.0, 70.0, 85.0};
    sc.azm = {0.0, 30.0, 60.0, 90.0, 120.0, 150.0, 180.0};
    sc.alb = {0.0};
    for (const Case& c : cases) {
        sc.ipol = c.ipol;
        sc.rhon = c.rhon;
        sc.ldown = c.down;
        sc.absorb = c.absorb;
        test::prepare(*run, io, sc);
        run->switches.jprint(9) = 1;  // have the albedo combination formed
        const double delta = c.ipol == 0 ? 1.0 : (1.0 - c.rhon) / (1.0 + c.rhon / 2.0);
        for (int j = 1; j <= run->contrl.nthet; ++j) {
            test::solve_angle(*run, io, j);
            for (int k = 1; k <= run->contrl.nscan; ++k) {
                for (int l = 1; l <= run->contrl.nazim; ++l) {
                    SCOPED_TRACE(testing::Message() << "ipol " << c.ipol << " down " << c.down << " absorb "
                                                    << c.absorb << " sza " << sc.theta[j - 1] << " scan "
                                                    << sc.scan[k - 1] << " azimuth " << sc.azm[l - 1]);
                    const test::Stokes ref =
                        test::rayleigh_single(run->emm.emu0(j), run->emm.emu(k), run->contrl.azmth(l) * run->consts.dtr,
                                              sc.tau, c.absorb, delta, c.down);
                    const double total = run->out.totint(k, l);
                    EXPECT_NEAR(ref.total(), total, kDepthQuadrature * ref.total());
                    EXPECT_NEAR(ref.il / ref.total(), run->buff3.eitl0(k, l) / total, kRatioRounding);
                    EXPECT_NEAR(ref.ir / ref.total(), run->buff3.eitr0(k, l) / total, kRatioRounding);
                    EXPECT_NEAR(ref.u / ref.total(), run->buff3.eitu(k, l) / total, kRatioRounding);
                    // The signed degree of polarisation, negative when I_l dominates
                    const double sign = ref.il > ref.ir ? -1.0 : 1.0;
                    EXPECT_NEAR(sign * ref.degree(), run->buff4.polz(k, l, 1), kRatioRounding);
                    EXPECT_DOUBLE_EQ(total, run->buff4.eitotz(k, l, 1));
                }
            }
        }
    }
}

// With the sun in the zenith every azimuth sees the same light; looking
// straight down the first harmonic and U vanish.
TEST(Evalit, ZenithSunAndNadirViewAreAzimuthIndependent) {
    auto run = std::make_unique<veskal::Run>();
    Io io;
    test::Scene sc;
    sc.itmax = 6;
    sc.theta = {0.0, 50.0};
    sc.scan = {0.0, 60.0};
    sc.azm = {0.0, 45.0, 110.0};
    test::prepare(*run, io, sc);
    test::solve_angle(*run, io, 1);
    for (int l = 2; l <= 3; ++l) {
        EXPECT_EQ(run->out.totint(2, 1), run->out.totint(2, l));
        EXPECT_EQ(0.0, run->out.ei1(2, l));
        EXPECT_EQ(0.0, run->out.ei2(2, l));
    }
    test::solve_angle(*run, io, 2);
    for (int l = 1; l <= 3; ++l) {
        EXPECT_EQ(0.0, run->out.ei1(1, l));
        EXPECT_EQ(0.0, run->out.ei2(1, l));
    }
}

}  // namespace
}  // namespace veskal
