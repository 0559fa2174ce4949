#include "solver/itrate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "solver/flat_atmosphere.h"

namespace veskal {
namespace {

TEST(Geopro, ExtrapolatesGeometricSequencesAndFallsBackOnEqualSteps) {
    struct Case {
        double x1, a, r;  // x1, x1 + a, x1 + a + a r
        double expect;
    };
    const Case cases[] = {
        {1.0, 0.5, 0.5, 2.0},          // limit x1 + a/(1 - r)
        {0.2, 0.1, 0.2, 0.325},
        {3.0, -1.0, 0.25, 3.0 - 4.0 / 3.0},
        {1.0, 0.25, 1.0, 1.5},         // equal steps: the last value
        {1.0, 1e-12, 0.5, 1.0 + 1.5e-12},  // steps within 1e-9 of each other
    };
    for (const Case& c : cases) {
        double x[4] = {c.x1, c.x1 + c.a, c.x1 + c.a + c.a * c.r, -1.0};
        geopro(x);
        EXPECT_NEAR(c.expect, x[3], 1e-14) << c.x1 << " " << c.a << " " << c.r;
    }
    double nan[4] = {1.0, std::numeric_limits<double>::quiet_NaN(), 2.0, 0.0};
    geopro(nan);
    EXPECT_EQ(2.0, nan[3]);
}

TEST(Matmlt, MultipliesTwoByTwoMatrices) {
    const double a[4] = {1.0, 2.0, 3.0, 4.0};
    const double b[4] = {5.0, 6.0, 7.0, 8.0};
    double c[4];
    matmlt(a, b, c);
    EXPECT_EQ(19.0, c[0]);
    EXPECT_EQ(22.0, c[1]);
    EXPECT_EQ(43.0, c[2]);
    EXPECT_EQ(50.0, c[3]);
}

// The closing step: extrapolation from three sweeps on, else the last sweep.
TEST(CloseHistory, ExtrapolatesOnlyFromThreeSweepsOn) {
    struct Case {
        int itmax;
        bool lnoextrap;
        double expect;
    };
    // Slots hold 1, 1.5, 1.75 (limit 2)
    const Case cases[] = {{-1, false, 1.0}, {0, false, 1.0}, {1, false, 1.0}, {2, false, 1.5},
                          {3, false, 2.0},  {3, true, 1.75}, {12, false, 2.0}, {12, true, 1.75}};
    for (const Case& c : cases) {
        History h{};
        for (int i = 1; i <= 3; ++i) {
            h(1, i) = 1.0;
            h(2, i) = 1.5;
            h(3, i) = 1.75;
        }
        close_history(h, 2, c.itmax, c.lnoextrap);
        EXPECT_EQ(c.expect, h(4, 1)) << c.itmax << " " << c.lnoextrap;
        EXPECT_EQ(c.expect, h(4, 2)) << c.itmax << " " << c.lnoextrap;
        EXPECT_EQ(0.0, h(4, 3));  // beyond the levels in use
    }
}

class ItrateTest : public ::testing::Test {
protected:
    void SetUp() override {
        sc.tau = 0.3;
        sc.theta = {40.0};
        sc.scan = {10.0, 70.0};
        sc.azm = {0.0, 45.0};
        sc.alb = {0.3};
    }
    test::Scene sc;
};

// The evaluation histories hold every evaluation of a long iteration (first
// order, one per sweep, the closed one: itmax + 2), whatever the sweep count;
// the sanitizer build checks every index. The last entry is the result.
TEST_F(ItrateTest, HistoriesHoldEveryEvaluationOfLongIterations) {
    auto run = std::make_unique<veskal::Run>();
    Io io;
    for (int itmax : {0, 1, 12, 13, 40}) {
        sc.itmax = itmax;
        test::prepare(*run, io, sc);
        run->switches.write_iter_file = true;
        run->buff1 = Buff1{};
        ReflexRecords rr = test::reflex_records(*run, io);
        reflex(itmax, run->kmat, run->incp1, rr);
        run->buff2 = Buff2{};
        test::solve_angle(*run, io, 1);
        const int last = itmax + 2;
        SCOPED_TRACE(itmax);
        EXPECT_EQ(run->out.sb, run->buff1.sbtnz(last, 1));
        EXPECT_EQ(run->out.tnstr(2), run->buff1.sbtnz(last, 3));
        EXPECT_EQ(run->out.ei0(2, 2), run->buff2.e0za(last, 2, 2));
        EXPECT_EQ(run->out.ei2(1, 2), run->buff2.ez2(last, 1, 2));
        EXPECT_EQ(run->out.gg, run->buff2.ggz(last));
        for (int itz = 1; itz <= last; ++itz) {
            EXPECT_GT(run->buff2.ggz(itz), 0.0) << itz;
            EXPECT_GT(run->buff1.sbtnz(itz, 1), 0.0) << itz;
        }
        EXPECT_EQ(0.0, run->buff2.ggz(last + 1));
        if (itmax == 0) {
            // The closed evaluation of no sweep is the first-order one
            EXPECT_EQ(run->buff2.e0za(1, 1, 1), run->buff2.e0za(2, 1, 1));
            EXPECT_EQ(run->buff1.sbtnz(1, 1), run->buff1.sbtnz(2, 1));
        }
        if (itmax >= 12) {
            // Successive orders of scattering add light, less and less: the
            // last sweep lies close below the closed solution
            EXPECT_LT(run->buff2.ggz(2), run->buff2.ggz(3));
            EXPECT_LE(run->buff2.ggz(itmax + 1), run->buff2.ggz(last));
            EXPECT_NEAR(run->buff2.ggz(itmax + 1), run->buff2.ggz(last), 1e-5 * run->buff2.ggz(last));
        }
    }
}

// The results of an angle do not depend on whether its intermediate states
// are evaluated and recorded.
TEST_F(ItrateTest, RecordingDoesNotChangeTheResults) {
    auto a = std::make_unique<veskal::Run>();
    auto b = std::make_unique<veskal::Run>();
    Io io;
    sc.itmax = 5;
    test::prepare(*a, io, sc);
    test::prepare(*b, io, sc);
    b->switches.write_iter_file = true;
    ReflexRecords rb = test::reflex_records(*b, io);
    reflex(sc.itmax, b->kmat, b->incp1, rb);
    test::solve_angle(*a, io, 1);
    test::solve_angle(*b, io, 1);
    EXPECT_EQ(a->out.sb, b->out.sb);
    EXPECT_EQ(a->out.gg, b->out.gg);
    EXPECT_EQ(a->out.ggp, b->out.ggp);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(a->out.tnstr(k), b->out.tnstr(k));
        for (int l = 1; l <= 2; ++l) {
            EXPECT_EQ(a->out.totint(k, l), b->out.totint(k, l));
            EXPECT_EQ(a->buff3.eitu(k, l), b->buff3.eitu(k, l));
            EXPECT_EQ(a->czfunc.ej1top(k, l), b->czfunc.ej1top(k, l));
        }
    }
}

// Extrapolating the last three sweeps lands closer to the converged solution
// than the last sweep itself.
TEST_F(ItrateTest, ExtrapolationApproachesTheConvergedSolution) {
    auto run = std::make_unique<veskal::Run>();
    Io io;
    sc.tau = 1.0;
    sc.itmax = 60;
    test::prepare(*run, io, sc);
    test::solve_angle(*run, io, 1);
    const double converged = run->out.totint(2, 2), sb_converged = run->out.sb;
    sc.itmax = 4;
    test::prepare(*run, io, sc);
    test::solve_angle(*run, io, 1);
    const double extrapolated = run->out.totint(2, 2), sb_extrapolated = run->out.sb;
    run->switches.lnoextrap = true;
    ReflexRecords rr = test::reflex_records(*run, io);
    reflex(sc.itmax, run->kmat, run->incp1, rr);
    test::solve_angle(*run, io, 1);
    const double last = run->out.totint(2, 2), sb_last = run->out.sb;
    EXPECT_LT(std::fabs(extrapolated - converged), 0.2 * std::fabs(last - converged));
    EXPECT_LT(std::fabs(sb_extrapolated - sb_converged), 0.2 * std::fabs(sb_last - sb_converged));
}

}  // namespace
}  // namespace veskal
