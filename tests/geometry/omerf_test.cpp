#include "geometry/omerf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "chapman_quadrature.h"
#include "consts.h"
#include "geometry/atm8_chapman.h"
#include "switches.h"

namespace veskal {
namespace {

using test::chapman_by_quadrature;

// The accuracy of atm8_chapman against the path integral (see its tests:
// the special-function fits and the four-term asymptotic series).
constexpr double chapman_fit_tol = 1e-6;

// Error bound of the rational fit of erfc (Abramowitz and Stegun 1964,
// 7.1.26): 1.5e-7 absolute in erfc, so 1.5e-7 r e^(y^2) in r e^(y^2) erfc(y).
constexpr double erfc_fit_abs = 1.5e-7;

// The arguments a caller hands over for a ray of cosine mu at the top shell
// and a Chapman parameter X: r = sqrt(pi X / 2), y = mu sqrt(X / 2).
struct Ray {
    double y, mu, r;
};
Ray ray(const Consts& consts, double x, double mu) {
    return {mu * std::sqrt(x / 2.0), mu, std::sqrt(consts.pi * x / 2.0)};
}

double chi_deg(double mu) { return std::acos(mu) * 180.0 / std::numbers::pi; }

// r e^(y^2) erfc(y), the flat-Earth column that oldomerf approximates.
double flat_column(const Ray& a) {
    long double y = a.y;
    return double(a.r * std::exp(y * y) * std::erfc(y));
}

TEST(Omerf, IsTheChapmanFunctionOfTheRayWithTheNewEvaluation) {
    Consts consts;
    Switches switches;
    ASSERT_TRUE(switches.lusenewomerf);
    // Air (scale height near 7 km over a top radius of 6459 km), an absorber
    // with a short scale height, and small X down to the Bessel method.
    for (double x : {920.0, 1000.0, 1300.0, 100.0, 36.0, 10.0, 1.0}) {
        for (double mu : {1.0, 0.99, 0.9, 0.5, 0.2, 0.1, 0.02, 0.0, -0.02, -0.1, -0.17}) {
            SCOPED_TRACE("X = " + std::to_string(x) + ", mu = " + std::to_string(mu));
            Ray a = ray(consts, x, mu);
            double got = omerf(switches, consts, a.y, a.mu, a.r);
            double ref = chapman_by_quadrature(x, chi_deg(mu));
            EXPECT_NEAR(1.0, got / ref, chapman_fit_tol);
        }
    }
    // A vertical ray has the vertical column; a zero parameter (no absorber
    // scale height found) gives 1 too, as X = 0.
    Ray up = ray(consts, 920.0, 1.0);
    EXPECT_EQ(1.0, omerf(switches, consts, up.y, up.mu, up.r));
    EXPECT_EQ(1.0, omerf(switches, consts, 0.0, 0.5, 0.0));
}

// The pair of one ray shares the work of its angle: with either evaluation,
// for rays up, grazing and down and parameters on both sides of the switch
// between the two methods, each value is that of its own call to the bit.
TEST(Omerf, PairOfOneRayIsBitForBitTwoCalls) {
    Consts consts;
    Switches switches;
    const double xs[] = {1300.0, 920.0, 100.0, 36.0, 35.9, 10.0, 0.0};
    for (bool exact : {true, false}) {
        switches.lusenewomerf = exact;
        for (double mu : {1.0, 0.99, 0.5, 0.2, 0.1, 0.02, 0.0, -0.02, -0.17}) {
            for (double x1 : xs) {
                for (double x2 : xs) {
                    const Ray a = ray(consts, x1, mu), b = ray(consts, x2, mu);
                    double c1 = 0.0, c2 = 0.0;
                    omerf_pair(switches, consts, mu, a.y, a.r, b.y, b.r, c1, c2);
                    const std::string what = "exact " + std::to_string(exact) + " mu " + std::to_string(mu) +
                                             " X " + std::to_string(x1) + ", " + std::to_string(x2);
                    ASSERT_EQ(omerf(switches, consts, a.y, a.mu, a.r), c1) << what;
                    ASSERT_EQ(omerf(switches, consts, b.y, b.mu, b.r), c2) << what;
                }
            }
        }
    }
}

TEST(Omerf, TakesTheOlderApproximationWhenSwitchedOff) {
    Consts consts;
    Switches switches;
    switches.lusenewomerf = false;
    for (double x : {920.0, 300.0}) {
        for (double mu : {1.0, 0.5, double(0.2f), 0.1, 0.0}) {
            Ray a = ray(consts, x, mu);
            EXPECT_EQ(oldomerf(consts, a.y, a.mu, a.r), omerf(switches, consts, a.y, a.mu, a.r))
                << "X = " << x << ", mu = " << mu;
        }
    }
    EXPECT_EQ(0.0, omerf(switches, consts, 0.0, 0.5, 0.0));
}

// Where the run uses it (the air above the top shell, X near 900 to 1000,
// and absorbers of X in the hundreds, cosines 0 to 1), oldomerf is the
// flat-Earth column r e^(y^2) erfc(y) within the error of its method: the
// first term left out of the asymptotic series, 105 c^4 / mu (c = 1/(2y^2)),
// from mu = 0.2 up, and the rational fit's bound below; that flat column
// departs from the Chapman function by less than 1/X (most at the zenith,
// where it is 1 - 1/X + ...).
TEST(Oldomerf, WithinItsStatedAccuracyWhereItIsUsed) {
    Consts consts;
    for (double x : {300.0, 600.0, 920.0, 1000.0}) {
        for (int i = 0; i <= 100; ++i) {
            double mu = 0.01 * i;
            SCOPED_TRACE("X = " + std::to_string(x) + ", mu = " + std::to_string(mu));
            Ray a = ray(consts, x, mu);
            double got = oldomerf(consts, a.y, a.mu, a.r);
            double flat = flat_column(a);
            double method_err;
            if (mu >= double(0.2f)) {
                double c = 0.5 / (a.y * a.y);
                method_err = 105.0 * c * c * c * c / mu;
            } else {
                method_err = erfc_fit_abs * a.r * std::exp(a.y * a.y);
            }
            EXPECT_NEAR(flat, got, method_err + 1e-14 * flat);
            double ch = chapman_by_quadrature(x, chi_deg(mu));
            EXPECT_NEAR(ch, got, method_err + ch / x);
        }
    }
}

// The switch between the two forms is the single-precision 0.2: the
// series from there up (within its first omitted term of the flat column),
// the rational fit just below, whose error at y = 4.2 is about 0.3 per cent.
TEST(Oldomerf, SwitchesFormAtTheSinglePrecisionFifth) {
    Consts consts;
    Ray at = ray(consts, 900.0, double(0.2f));
    double c = 0.5 / (at.y * at.y);
    EXPECT_NEAR(flat_column(at), oldomerf(consts, at.y, at.mu, at.r), 105.0 * c * c * c * c / at.mu);
    Ray below = ray(consts, 900.0, 0.2);
    ASSERT_LT(below.mu, double(0.2f));
    EXPECT_GT(std::fabs(oldomerf(consts, below.y, below.mu, below.r) / flat_column(below) - 1.0), 1e-3);
}

TEST(Oldomerf, ZeroForNoParameter) {
    Consts consts;
    EXPECT_EQ(0.0, oldomerf(consts, 0.0, 0.5, 0.0));
    EXPECT_EQ(0.0, oldomerf(consts, 0.0, 0.05, 0.0));
    EXPECT_EQ(0.0, oldomerf(consts, 1.0, 0.5, -1.0));
}

// A downward ray (mu < 0) and a ray whose asymptotic series no longer
// converges (mu >= 0.2 with y^2 <= 3.5, a small X) are evaluated exactly, as
// the new evaluation does, instead of giving a negative or infinite column:
// the series 1 - c + 3c^2 - 15c^3 is negative for c above 0.32 and infinite
// at y = 0, and the rational fit divides by zero at y = -1/0.3275911.
TEST(Oldomerf, HandsDownwardRaysAndSmallXToTheExactFunction) {
    Consts consts;
    Switches switches;
    struct Case {
        double x, mu;
    };
    const double pole_mu = -1.0 / 0.3275911 / std::sqrt(920.0 / 2.0);
    for (Case c : {Case{920.0, -0.01}, Case{920.0, -0.1}, Case{920.0, pole_mu}, Case{1000.0, -0.17},
                   Case{10.0, -0.5}, Case{1.0, double(0.2f)}, Case{10.0, 0.5}, Case{10.0, 0.8},
                   Case{50.0, 0.3}, Case{150.0, double(0.2f)}, Case{1.0, 1.0}}) {
        SCOPED_TRACE("X = " + std::to_string(c.x) + ", mu = " + std::to_string(c.mu));
        Ray a = ray(consts, c.x, c.mu);
        double got = oldomerf(consts, a.y, a.mu, a.r);
        EXPECT_TRUE(std::isfinite(got));
        EXPECT_GT(got, 0.0);
        EXPECT_EQ(omerf(switches, consts, a.y, a.mu, a.r), got);
        EXPECT_NEAR(1.0, got / chapman_by_quadrature(c.x, chi_deg(c.mu)), chapman_fit_tol);
    }
    // A zero y with a positive parameter: no series at all.
    double got = oldomerf(consts, 0.0, 0.5, 1.0);
    EXPECT_TRUE(std::isfinite(got));
    EXPECT_GT(got, 0.0);
    // Where the series still converges (y^2 just above 3.5) it stays in use,
    // within its first omitted term of the flat column.
    double x = 2.0 * 3.6 / (0.5 * 0.5);
    Ray a = ray(consts, x, 0.5);
    double c = 0.5 / (a.y * a.y);
    EXPECT_NEAR(flat_column(a), oldomerf(consts, a.y, a.mu, a.r), 105.0 * c * c * c * c / a.mu);
}

}  // namespace
}  // namespace veskal
