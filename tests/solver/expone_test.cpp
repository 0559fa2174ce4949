#include "solver/expone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "solver/dexpi.h"
#include "solver/flat_atmosphere.h"

namespace veskal {
namespace {

// A surface at 0.93 atm cuts the grid above level 202, so that the rows and
// columns beyond the surface are exercised too.
class ExponeTest : public ::testing::Test {
protected:
    void SetUp() override {
        sc.tau = 0.6;
        sc.absorb = 0.4;
        sc.pnot = 0.93;
        sc.scan = {0.0, 50.0, 80.0};
    }
    // Kernel c between levels a and b, point (mean = false) or layer mean
    double kernel(veskal::Run& run, int a, int b, int c, bool mean) {
        Es es = run.es;
        if (mean)
            dexpk1(run.thkns.tt(a), run.thkns.tt(b), run.depolt, run.consts, es);
        else
            dexpk(run.thkns.tt(a), run.thkns.tt(b), run.depolt, run.consts, es);
        return es.es(12 + c);
    }
    test::Scene sc;
};

// Every entry of a row against the rule: each level's trapezoid weight split
// into its two half layers, the half layers touching the receiving level m
// taking the layer-mean kernel.
TEST_F(ExponeTest, KernelMatrixRowsFollowTheHalfLayerRule) {
    auto run = std::make_unique<veskal::Run>();
    Io io;
    for (int ipol : {0, 1}) {
        sc.ipol = ipol;
        sc.rhon = 0.0295;
        test::prepare(*run, io, sc);
        const int n1 = run->incp1, n = run->incp;
        ASSERT_LT(n1, nlev);
        const auto& dtsp = run->thkns.dtsp;
        const auto& dtts = run->thkns.dtts;
        for (int m : {1, 2, 3, 57, n - 1, n, n1}) {
            for (int c = 1; c <= 5; ++c) {
                for (int j = 1; j <= n1; ++j) {
                    double expect;
                    if (j <= m - 2 || j >= m + 2) {
                        expect = dtsp(j) * kernel(*run, m, j, c, false);
                    } else if (j == m - 1) {
                        expect = m == 2 ? dtts(m) * kernel(*run, m, m - 1, c, true)
                                        : dtts(m - 1) * kernel(*run, m, m - 1, c, false) +
                                              dtts(m) * kernel(*run, m, m - 1, c, true);
                    } else if (j == m) {
                        expect = 0.0;
                        if (m >= 2) expect = dtts(m) * kernel(*run, m, m - 1, c, true);
                        if (m < n1) expect = expect + dtts(m + 1) * kernel(*run, m, m + 1, c, true);
                    } else {
                        expect = dtts(m + 1) * kernel(*run, m, m + 1, c, true);
                        if (m < n) expect = expect + dtts(m + 2) * kernel(*run, m, m + 1, c, false);
                    }
                    ASSERT_EQ(expect, run->kmat.kmat(j, c, m)) << "ipol " << ipol << " row " << m << " column " << j
                                                               << " component " << c;
                }
                for (int j = n1 + 1; j <= nlev; ++j) ASSERT_EQ(0.0, run->kmat.kmat(j, c, m));
            }
        }
    }
}

// Surface kernels: the exponential integrals of each level's distance to the
// surface; at the surface itself E1..E4 are 1, 1, 1/2, 1/3.
TEST_F(ExponeTest, SurfaceKernelsWeighTheDistanceToTheGround) {
    auto run = std::make_unique<veskal::Run>();
    Io io;
    test::prepare(*run, io, sc);
    const int n1 = run->incp1;
    const auto& dtsp = run->thkns.dtsp;
    EXPECT_DOUBLE_EQ(4.0 / 3.0 * dtsp(n1), run->eks.ek4(n1));
    EXPECT_DOUBLE_EQ(1.5 * dtsp(n1), run->eks.ek6(n1));
    EXPECT_DOUBLE_EQ(run->consts.sqrt2 * (2.0 / 3.0) * dtsp(n1), run->eks.ek5(n1));
    EXPECT_DOUBLE_EQ(run->consts.sqrt2 * 0.5 * dtsp(n1), run->eks.ek7(n1));
    for (int j : {1, 2, 100, n1 - 1}) {
        Es es = run->es;
        dexpk(run->thkns.tt(j), run->thkns.tt(n1), run->depolt, run->consts, es);
        const double e1 = es.es(7), e2 = es.es(8), e3 = es.es(9), e4 = es.es(10);
        EXPECT_DOUBLE_EQ((e2 + e4) * dtsp(j), run->eks.ek4(j)) << j;
        EXPECT_DOUBLE_EQ(run->consts.sqrt2 * (e2 - e4) * dtsp(j), run->eks.ek5(j)) << j;
        EXPECT_DOUBLE_EQ((e1 + e3) * dtsp(j), run->eks.ek6(j)) << j;
        EXPECT_DOUBLE_EQ(run->consts.sqrt2 * (e1 - e3) * dtsp(j), run->eks.ek7(j)) << j;
    }
}

// Depolarised surface kernels: the m = 0 element (2q + 1) E_n + E_(n+2) and
// delp (E_n - E_(n+2)), n = 2 for the flux and 1 for the actinic flux; with a
// depolarisation factor of 0 they are the pure Rayleigh kernels up to the
// last-digit difference of the two square roots of 2.
TEST_F(ExponeTest, DepolarisedSurfaceKernels) {
    constexpr double kSqrt2Rounding = 4e-16;
    auto pure = std::make_unique<veskal::Run>();
    auto run = std::make_unique<veskal::Run>();
    Io io;
    test::prepare(*pure, io, sc);
    sc.ipol = 1;
    sc.rhon = 0.0;
    test::prepare(*run, io, sc);
    const int n1 = run->incp1;
    for (int j = 1; j <= n1; ++j) {
        EXPECT_NEAR(pure->eks.ek4(j), run->eks.ek4(j), kSqrt2Rounding * pure->eks.ek4(j)) << j;
        EXPECT_NEAR(pure->eks.ek5(j), run->eks.ek5(j), kSqrt2Rounding * pure->eks.ek5(j)) << j;
        EXPECT_NEAR(pure->eks.ek6(j), run->eks.ek6(j), kSqrt2Rounding * pure->eks.ek6(j)) << j;
        EXPECT_NEAR(pure->eks.ek7(j), run->eks.ek7(j), kSqrt2Rounding * pure->eks.ek7(j)) << j;
    }
    sc.rhon = 0.0295;
    test::prepare(*run, io, sc);
    const Depolt& d = run->depolt;
    const auto& dtsp = run->thkns.dtsp;
    for (int j : {1, 2, 100, n1 - 1, n1}) {
        double e1 = 1.0, e2 = 1.0, e3 = 0.5, e4 = 1.0 / 3.0;  // at the surface itself
        if (j < n1) {
            Es es = run->es;
            dexpk(run->thkns.tt(j), run->thkns.tt(n1), run->depolt, run->consts, es);
            e1 = es.es(7), e2 = es.es(8), e3 = es.es(9), e4 = es.es(10);
        }
        EXPECT_EQ(((2.0 * d.q + 1.0) * e2 + e4) * dtsp(j), run->eks.ek4(j)) << j;
        EXPECT_EQ(d.delp * (e2 - e4) * dtsp(j), run->eks.ek5(j)) << j;
        EXPECT_EQ(((2.0 * d.q + 1.0) * e1 + e3) * dtsp(j), run->eks.ek6(j)) << j;
        EXPECT_EQ(d.delp * (e1 - e3) * dtsp(j), run->eks.ek7(j)) << j;
    }
}

// Attenuation weights: the trapezoid weight times the slant transmission to
// the top, or to the ground when looking up; their sum over the levels is the
// slant integral of the transmission in Rayleigh depth.
TEST_F(ExponeTest, AttenuationWeightsIntegrateTheSlantTransmission) {
    // Trapezoid rule on the 201-layer grid, for slant optical depths up to 5
    constexpr double kDepthTrapezoid = 4e-4;
    auto run = std::make_unique<veskal::Run>();
    Io io;
    for (bool down : {false, true}) {
        sc.ldown = down;
        test::prepare(*run, io, sc);
        const int n1 = run->incp1;
        const double tau = sc.tau * sc.pnot, tt = (1.0 + sc.absorb) * tau;
        for (int k = 1; k <= 3; ++k) {
            const double mu = run->emm.emu(k);
            double sum = 0.0;
            for (int m = 1; m <= n1; ++m) sum += run->eks.extmu(m, k);
            // integral over Rayleigh depth t of exp(-(1 + absorb) t/mu)
            const double exact = mu / (1.0 + sc.absorb) * (1.0 - std::exp(-tt / mu));
            EXPECT_NEAR(exact, sum, kDepthTrapezoid * exact) << k;
            if (down) EXPECT_EQ(run->thkns.dtsp(n1), run->eks.extmu(n1, k));
            else EXPECT_EQ(run->thkns.dtsp(1), run->eks.extmu(1, k));
        }
    }
}

}  // namespace
}  // namespace veskal
