#include "solver/iniclz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "driver/run.h"

namespace veskal {
namespace {

TEST(Iniclz, HoldsTheConstantsAsWrittenAndTheRecurrenceFactors) {
    Consts c;
    c.pi = c.dtr = c.sqrt2 = c.c14o15 = 0.0;  // start from values it must replace
    Es es;
    iniclz(c, es);
    EXPECT_EQ(3.1415926535, c.pi);
    EXPECT_EQ(0.017453292519444445, c.dtr);
    EXPECT_EQ(c.dtr, c.dtr2);
    EXPECT_EQ(1.414213562373095, c.sqrt2);
    EXPECT_NE(std::sqrt(2.0), c.sqrt2);  // held one unit in the last place low
    EXPECT_EQ(0.9333333333, c.c14o15);
    EXPECT_EQ(1.8666666667, c.c28o15);
    EXPECT_EQ(double(2.686754e19f), c.xloschmidt);
    EXPECT_EQ(double(1e-6f), c.eps);
    const double factors[] = {1.0, 1.0, 0.5, 1.0 / 3.0, 0.25, 0.2};
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(factors[n - 1], es.es(n)) << n;
}

// Every held constant is the correctly rounded value of the formula it stands
// for (so a mistyped digit shows), except sqrt2, held one unit in the last
// place low; c3o4r2 is 0.75/sqrt(2) correctly rounded, one unit below what
// 0.75/sqrt2 with the held sqrt2 would give.
TEST(Iniclz, DerivedConstantsAreTheirFormulasAsHeld) {
    Consts c{};
    c.pio2 = c.r = c.rinv = c.c3o4r2 = c.pscaleforg = 0.0;  // values it must replace
    Es es;
    iniclz(c, es);
    struct Case {
        const char* name;
        double held, literal, formula;
        bool one_unit_low;
    };
    const Case cases[] = {
        {"dtr", c.dtr, 0.017453292519444445, 3.1415926535 / 180.0, false},
        {"dtr2", c.dtr2, 0.017453292519444445, 3.1415926535 / 180.0, false},
        {"pio2", c.pio2, 1.57079632675, 3.1415926535 / 2.0, false},
        {"r", c.r, 6378.145, 6378.145, false},
        {"rinv", c.rinv, 0.00015678539763520585, 1.0 / 6378.145, false},
        {"sqrt2", c.sqrt2, 1.414213562373095, std::sqrt(2.0), true},
        {"c3o4r2", c.c3o4r2, 0.5303300858899106, 0.75 / std::sqrt(2.0), false},
        {"c14o15", c.c14o15, 0.9333333333, 0.9333333333, false},
        {"c28o15", c.c28o15, 1.8666666667, 1.8666666667, false},
        {"pscaleforg", c.pscaleforg, 0.0010896585135646807, 6.95 / 6378.145, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.literal, k.held);
        if (k.one_unit_low)
            EXPECT_EQ(std::nextafter(k.formula, 0.0), k.held);
        else
            EXPECT_EQ(k.formula, k.held);
    }
    EXPECT_EQ(std::nextafter(0.75 / c.sqrt2, 0.0), c.c3o4r2);
    // The tenth-decimal fractions are not 14/15 and 28/15
    EXPECT_NEAR(14.0 / 15.0, c.c14o15, 5e-11);
    EXPECT_NEAR(28.0 / 15.0, c.c28o15, 5e-11);
    // Members that iniclz leaves at their initial values
    EXPECT_EQ(6.022045e23, c.avogadro);
    EXPECT_EQ(0.028964, c.airmolw);
    EXPECT_EQ(9.80665, c.grav);
    EXPECT_EQ(101325.0, c.p0pa);
}

// The weight of the polarising part of the depolarised Rayleigh phase matrix
// is Delta = (1 - rho)/(1 + rho/2) (Hansen and Travis 1974, eq. 2.16), and the
// factorised matrix keeps P11 normalised: q1 = 0.75 Delta, sdp = 1 + q.
TEST(Iniclz1, DepolarisationConstantsFollowTheFactor) {
    constexpr double kRounding = 4e-16;
    for (double rho : {0.0, 0.0139, 0.0295, 0.1}) {
        Depolt d;
        d.ipol = 1;
        d.rhon = rho;
        iniclz1(d);
        const double delta = (1.0 - rho) / (1.0 + rho / 2.0);
        EXPECT_NEAR(delta, d.q2, kRounding) << rho;
        EXPECT_NEAR(0.75 * delta, d.q1, kRounding) << rho;
        EXPECT_NEAR(d.q + 1.0, d.sdp, 0.0) << rho;
        EXPECT_NEAR(std::sqrt(3.0 * d.q + 2.0), d.delp, 0.0) << rho;
        EXPECT_NEAR(d.q1 / (2.0 * d.sdp), d.q12s, 0.0) << rho;
        if (rho == 0.0) {
            EXPECT_EQ(0.0, d.q);
            EXPECT_EQ(0.375, d.q12s);
            EXPECT_EQ(std::sqrt(2.0), d.delp);
        }
    }
}

// ipol 0 leaves the constants at 0; any other value takes the depolarised
// forms, as every reader of the constants does (an ipol of 2 would otherwise
// leave sdp at 0 and divide by it).
TEST(Iniclz1, PureRayleighLeavesZeroesAndEveryOtherValueDepolarises) {
    Depolt pure;
    pure.rhon = 0.03;
    iniclz1(pure);
    EXPECT_EQ(0.0, pure.q2);
    EXPECT_EQ(0.0, pure.sdp);
    Depolt one, two;
    one.rhon = two.rhon = 0.03;
    one.ipol = 1;
    two.ipol = 2;
    iniclz1(one);
    iniclz1(two);
    EXPECT_EQ(one.sdp, two.sdp);
    EXPECT_EQ(one.q12s, two.q12s);
    EXPECT_GT(two.sdp, 1.0);
}

TEST(Emmat, AngleTablesAtTheirEdges) {
    // The degree factor is pi/180 with pi held to ten decimals: angles come
    // out short by 3e-11 of themselves
    constexpr double kShortPi = 1e-10;
    auto run = std::make_unique<veskal::Run>();
    iniclz(run->consts, run->es);
    Contrl& c = run->contrl;
    c.theta(1) = 90.0;
    c.theta(2) = 0.0;
    c.scan(1) = 0.0;
    c.scan(2) = 60.0;
    c.azmth(1) = 180.0;
    c.azmth(2) = 45.0;
    for (int ipol : {0, 1}) {
        run->depolt = Depolt{};
        run->depolt.ipol = ipol;
        run->depolt.rhon = 0.03;
        iniclz1(run->depolt);
        const double q = run->depolt.q;
        emmat(2, 2, 2, c.theta, c.scan, c.azmth, run->depolt, run->consts, run->emm);
        const Emm& e = run->emm;
        // The table does not treat 90 degrees specially: dtr is slightly short
        EXPECT_GT(e.emu0(1), 0.0);
        EXPECT_LT(e.emu0(1), 1e-9);
        EXPECT_EQ(1.0, e.emu0(2));
        // Nadir view: Psi = [[1 + q, 0], [q + 1, 0]]
        EXPECT_EQ(1.0, e.emu(1));
        EXPECT_EQ(1.0 + q, e.psimu(1, 1));
        EXPECT_EQ(0.0, e.psimu(2, 1));
        EXPECT_EQ(q + 1.0, e.psimu(3, 1));
        // Sun in the zenith: Psi^T = [[1 + q, q + 1], [0, 0]]
        EXPECT_EQ(1.0 + q, e.psimu0(1, 2));
        EXPECT_EQ(q + 1.0, e.psimu0(2, 2));
        EXPECT_EQ(0.0, e.psimu0(3, 2));
        // 60 degrees: mu^2 = 1/4, the off-diagonal element delp (1 - mu^2)
        const double delp = ipol == 0 ? run->consts.sqrt2 : run->depolt.delp;
        EXPECT_NEAR(0.25 + q, e.psimu(1, 2), kShortPi);
        EXPECT_NEAR(0.75 * delp, e.psimu(2, 2), kShortPi);
        // Half a turn: a tiny negative sine, not 0
        EXPECT_EQ(-1.0, e.cosphi(1));
        EXPECT_LT(e.msinphi(1), 0.0);
        EXPECT_GT(e.msinphi(1), -1e-9);
        EXPECT_NEAR(1.0, e.cos2phi(1), kShortPi);
        EXPECT_NEAR(-std::sqrt(0.5), e.msinphi(2), kShortPi);
        EXPECT_NEAR(-1.0, e.msin2phi(2), kShortPi);
        EXPECT_NEAR(0.0, e.cos2phi(2), kShortPi);
        // Entries beyond the counts stay untouched
        EXPECT_EQ(0.0, e.emu(3));
        EXPECT_EQ(0.0, e.emu0(3));
    }
}

}  // namespace
}  // namespace veskal
