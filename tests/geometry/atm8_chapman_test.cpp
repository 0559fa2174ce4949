#include "geometry/atm8_chapman.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "chapman_quadrature.h"

namespace veskal {
namespace {

using test::chapman_by_angle_quadrature;
using test::chapman_by_quadrature;
using test::GaussKronrod;

// X e^X K1(X), the Chapman function at the horizon, from the standard
// library's Bessel function in long double, whose exponent range holds
// e^-1000 (in double K1 underflows above X of about 700).
double horizon_chapman(double x) {
    long double lx = x;
    return double(lx * std::exp(lx) * std::cyl_bessel_k(1.0L, lx));
}

// The quadrature asks for 1e-13; its checks against closed forms allow the
// rounding of the integrand's exponent at X = 1000 (a few 1e-16 per unit of
// exponent, accumulated over the path) on top.
constexpr double quadrature_check_tol = 1e-12;

// The special functions inside atm8_chapman are the fits of Abramowitz and
// Stegun (1964, 9.8.1 to 9.8.8: absolute errors up to 2.2e-7 on the scaled
// asymptotic forms, whose leading coefficient is 0.399, so about 5e-7
// relative) and of Press et al. (1992: erfc to 1.2e-7), and the asymptotic
// method stops after four terms in 1/X (about 1e-7 at X = 36 by the first
// term left out); combined they stay below 1e-6 relative, which the worst
// cases (X just under and at 36, near 84 and 8 degrees) reach to 60 per cent.
constexpr double chapman_fit_tol = 1e-6;

TEST(ChapmanQuadrature, MatchesClosedFormsAndTheAngleForm) {
    for (double x : {1.0, 3.75, 10.0, 36.0, 100.0, 300.0, 700.0, 1000.0}) {
        SCOPED_TRACE("X = " + std::to_string(x));
        // Vertical ray: integral_0^inf e^-t dt = 1
        EXPECT_NEAR(1.0, chapman_by_quadrature(x, 0.0), quadrature_check_tol);
        // Horizontal ray: X e^X K1(X)
        double h = horizon_chapman(x);
        EXPECT_NEAR(1.0, chapman_by_quadrature(x, 90.0) / h, quadrature_check_tol);
    }
    // The path form against the textbook angle form, above and below the horizon
    for (double x : {1.0, 20.0, 36.0, 500.0}) {
        for (double chi : {10.0, 60.0, 85.0, 89.0, 91.0, 100.0}) {
            SCOPED_TRACE("X = " + std::to_string(x) + ", chi = " + std::to_string(chi));
            double path = chapman_by_quadrature(x, chi);
            EXPECT_NEAR(1.0, chapman_by_angle_quadrature(x, chi) / path, quadrature_check_tol);
        }
    }
}

// Angles (degrees) at which a branch of the evaluation switches for this X:
// X sin chi = 2 and 3.75 (the Bessel fits and the splitting of the Bessel
// integrals), X (1 - sin chi) = 2 (the incomplete gamma function of the
// I0 integral), X (1 - sin chi) = 49 and 196 (y = 7 and 14, the large-y
// forms of the asymptotic method), (1 - s) 3.75/s = 2 (the split I0 integral).
std::vector<double> switch_angles(double x) {
    std::vector<double> s_values;
    for (double z : {2.0, 3.75})
        if (x > z) s_values.push_back(z / x);
    for (double d : {2.0, 49.0, 196.0})
        if (x > d) s_values.push_back(1.0 - d / x);
    s_values.push_back(3.75 / 5.75);
    std::vector<double> angles;
    for (double s : s_values) {
        double chi = std::asin(s) * 180.0 / std::numbers::pi;
        for (double d : {-1e-6, 0.0, 1e-6}) {
            angles.push_back(chi + d);
            if (180.0 - chi <= 100.0) angles.push_back(180.0 - chi + d);
        }
    }
    return angles;
}

TEST(Atm8Chapman, MatchesQuadratureOfThePathIntegralOnEveryBranch) {
    const double xs[] = {1.0,  1.0001, 1.5,  2.0,  3.0,   3.75,  5.0,   5.75,  7.5,    10.0,  20.0,
                         30.0, 35.99,  36.0, 40.0, 49.0,  60.0,  100.0, 196.0, 300.0,  500.0, 920.0, 1000.0};
    struct Worst {
        const char* branch;
        double rel = 0.0;
        double x = 0.0;
        double chi = 0.0;
    };
    Worst bessel{"Bessel method (X < 36, chi <= 90)"};
    Worst asymptotic{"asymptotic method (X >= 36, chi <= 90)"};
    Worst reflected{"reflected (chi > 90)"};
    for (double x : xs) {
        std::vector<double> angles = switch_angles(x);
        for (int i = 0; i <= 200; ++i) angles.push_back(0.5 * i);
        for (double d : {1e-9, 1e-6, 1e-3}) {
            angles.push_back(90.0 - d);
            angles.push_back(90.0 + d);
        }
        angles.push_back(1e-6);
        for (double chi : angles) {
            double ref = chapman_by_quadrature(x, chi);
            double got = atm8_chapman(x, chi);
            double rel = std::fabs(got - ref) / ref;
            EXPECT_LE(rel, chapman_fit_tol) << "X = " << x << ", chi = " << chi << ": " << got << " against " << ref;
            Worst& w = chi > 90.0 ? reflected : (x < 36.0 ? bessel : asymptotic);
            if (rel > w.rel) w = {w.branch, rel, x, chi};
        }
    }
    // The worst relative difference of each branch, in the test report.
    for (const Worst& w : {bessel, asymptotic, reflected}) {
        char text[120];
        std::snprintf(text, sizeof text, "%.2e at X = %.10g, chi = %.10g", w.rel, w.x, w.chi);
        RecordProperty(w.branch, text);
    }
}

TEST(Atm8Chapman, HorizonValueIsXeXK1) {
    for (double x : {1.0, 2.0, 3.75, 10.0, 35.99, 36.0, 100.0, 500.0, 700.0, 920.0, 1000.0}) {
        EXPECT_NEAR(1.0, atm8_chapman(x, 90.0) / horizon_chapman(x), chapman_fit_tol) << "X = " << x;
    }
}

TEST(Atm8Chapman, OutsideItsDomainReturnsOne) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x, chi;
    };
    for (Case c : {Case{0.0, 45.0}, Case{-5.0, 45.0}, Case{100.0, 0.0}, Case{100.0, -10.0}, Case{100.0, 180.0},
                   Case{100.0, 270.0}, Case{-inf, 30.0}}) {
        EXPECT_EQ(1.0, atm8_chapman(c.x, c.chi)) << "X = " << c.x << ", chi = " << c.chi;
    }
}

// Both sides of each switch of method agree to the fits' accuracy.
TEST(Atm8Chapman, ContinuousAcrossTheSwitchesOfMethod) {
    const double eps = 1e-9;
    for (double chi : {10.0, 60.0, 84.0, 89.9, 90.0}) {
        double below = atm8_chapman(36.0 - eps, chi);
        double above = atm8_chapman(36.0, chi);
        EXPECT_NEAR(1.0, below / above, chapman_fit_tol) << "X = 36, chi = " << chi;
    }
    for (double x : {1.0, 30.0, 36.0, 1000.0}) {
        double below = atm8_chapman(x, 90.0 - eps);
        double above = atm8_chapman(x, 90.0 + eps);
        EXPECT_NEAR(1.0, below / above, chapman_fit_tol) << "chi = 90, X = " << x;
    }
}

// The special-function fits against the standard library, across their
// switch points. Tolerances: the fits' published error bounds as relative
// errors of the function returned, with the rounding of the coefficients to
// eight or nine digits.
TEST(Atm8ChapFits, MatchTheStandardLibrarysFunctions) {
    // x e^x K1(x): 9.8.7 (8e-9 absolute) and 9.8.8 (2.2e-7 on a value >= 1.25)
    for (double x : {1e-3, 0.1, 0.5, 1.0, 1.999, 2.0, 2.001, 3.0, 10.0, 100.0, 600.0}) {
        long double lx = x;
        double ref = double(lx * std::exp(lx) * std::cyl_bessel_k(1.0L, lx));
        EXPECT_NEAR(1.0, atm8_chap_xk1(x) / ref, 2e-7) << "xk1(" << x << ")";
    }
    // e^-|x| I1(x), odd: 9.8.3 (8e-9 on I1/x) and 9.8.4 (2.2e-7 on a value of 0.2 to 0.4)
    for (double x : {1e-3, 0.5, 1.0, 3.0, 3.749, 3.75, 3.751, 5.0, 20.0, 100.0, 600.0}) {
        long double lx = x;
        double ref = double(std::exp(-lx) * std::cyl_bessel_i(1.0L, lx));
        EXPECT_NEAR(1.0, atm8_chap_xi1(x) / ref, 1e-6) << "xi1(" << x << ")";
        EXPECT_EQ(-atm8_chap_xi1(x), atm8_chap_xi1(-x)) << "xi1(-" << x << ")";
    }
    EXPECT_EQ(0.0, atm8_chap_xi1(0.0));
    EXPECT_EQ(1.0, atm8_chap_xk1(0.0));
    // e^(x^2) erfc(x): fractional error below 1.2e-7 (Press et al. 1992)
    for (double x : {0.0, 0.1, 1.0, 2.0, 5.0, 7.0, 14.0, 25.0}) {
        long double lx = x;
        double ref = double(std::exp(lx * lx) * std::erfc(lx));
        EXPECT_NEAR(1.0, atm8_chap_xerfc(x) / ref, 1.2e-7) << "xerfc(" << x << ")";
    }
    // x e^x E1(x): 5.1.56 (2e-8 absolute, value >= 0.59) above 1, the
    // ten-term series of Ein (next term 2.3e-9 at x = 1) below. (The library's
    // Ei(-x) loses its accuracy far out, near x = 100, so the table stops at 50.)
    for (double x : {1e-4, 0.1, 0.5, 0.999, 1.0, 1.001, 2.0, 10.0, 50.0}) {
        long double lx = x;
        double ref = double(-lx * std::exp(lx) * std::expint(-lx));
        EXPECT_NEAR(1.0, atm8_chap_zxe1(x) / ref, 5e-8) << "zxe1(" << x << ")";
    }
    EXPECT_EQ(0.0, atm8_chap_zxe1(0.0));
}

// Q_k = x^k e^x Gamma(1/2 - k, x) = x^(-1/2) integral_0^inf (1 + s/x)^(-k-1/2) e^-s ds.
// Tolerance: the upward recursion below x = 2 carries the erfc fit's 1.2e-7
// with an amplification that grows with k; the continued fraction stops at 3e-9.
TEST(Atm8ChapGq85, MatchesQuadratureOnBothSidesOfTheSwitch) {
    for (double x : {0.05, 0.5, 1.0, 1.999999, 2.0, 2.000001, 3.0, 10.0, 100.0, 2000.0}) {
        std::array<double, 9> q{};
        atm8_chap_gq85(x, q);
        for (int k = 0; k <= 8; ++k) {
            auto f = [&](double s) { return std::pow(1.0 + s / x, -k - 0.5) * std::exp(-s); };
            double ref = (GaussKronrod::integrate_rel(f, 0.0, std::min(x, 1.0), 1e-13) +
                          GaussKronrod::integrate_rel(f, std::min(x, 1.0), 100.0, 1e-13)) /
                         std::sqrt(x);
            EXPECT_NEAR(1.0, q[k] / ref, 2e-6) << "x = " << x << ", k = " << k;
        }
    }
    std::array<double, 9> q{};
    atm8_chap_gq85(0.0, q);
    EXPECT_DOUBLE_EQ(std::sqrt(std::numbers::pi), q[0]);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(0.0, q[k]);
}

// D_n = e^(y^2) integral_y^inf (t^2 - y^2)^n e^(-t^2) dt
//     = integral_0^inf (s (s + 2y))^n e^(-s (s + 2y)) ds   (t = y + s).
// Tolerances: below y = 7 (14 for n < 3) the closed forms in e^(y^2) erfc(y)
// carry the erfc fit's 1.2e-7, raised by the cancellation of their terms,
// which grow to (2y^2)^n times the result; beyond, the series in w = 1/y^2
// stops at w^4, and its first omitted term is 63/256 (n+5)!/n! w^5 of D_n.
TEST(Atm8ChapGd3, MatchesQuadratureOfItsIntegrals) {
    for (double y : {0.0, 0.3, 1.0, 3.0, 6.99, 7.0, 7.01, 10.0, 13.99, 14.0, 14.01, 30.0, 100.0}) {
        std::array<double, 4> d{};
        atm8_chap_gd3(y, d);
        double factorial = 1.0;
        for (int n = 0; n <= 3; ++n) {
            if (n > 0) factorial *= n;
            auto f = [&](double s) {
                double e = s * (s + 2.0 * y);
                return std::pow(e, n) * std::exp(-e);
            };
            double ref = GaussKronrod::integrate_rel(f, 0.0, 12.0 + 40.0 / (1.0 + y), 1e-13);
            double w = 1.0 / (y * y);
            bool series = n == 3 ? y >= 7.0 : y >= 14.0;
            double tol = series ? 63.0 / 256.0 * std::tgamma(n + 6.0) / factorial * std::pow(w, 5)
                                : 1.2e-7 * std::pow(1.0 + 2.0 * y * y, n);
            EXPECT_NEAR(1.0, d[n] / ref, tol + 1e-14) << "D_" << n << "(" << y << ")";
        }
    }
}

// H_k = f^k integral_z^inf t^k e^(X-t) dt; G_j and F_j the moments of
// t^(2j) and t^(2j) ln t over [X, u], scaled by f^(2j); f = 1 for X <= 1,
// else 1/X. Tolerances: the E1 fit (2e-8) and rounding; the moments are
// differences of terms of like size, so they are compared to the scale of
// the terms.
TEST(Atm8ChapMoments, MatchQuadratureOfTheirIntegrals) {
    struct Case {
        double x, u;
    };
    for (Case c : {Case{0.5, 4.0}, Case{1.0, 3.75}, Case{1.5, 2.2}, Case{3.0, 7.5}, Case{10.0, 20.0},
                   Case{30.0, 1000.0}}) {
        const double x = c.x;
        const double f = x <= 1.0 ? 1.0 : 1.0 / x;
        for (double z : {x, c.u}) {
            std::array<double, 13> h{};
            atm8_chap_gh13(x, z, h);
            for (int k = 0; k <= 12; ++k) {
                auto fk = [&](double t) { return std::pow(f * t, k) * std::exp(x - t); };
                double ref = GaussKronrod::integrate_rel(fk, z, z + 200.0, 1e-13);
                EXPECT_NEAR(ref, h[k], 1e-12 * ref) << "H_" << k << ", X = " << x << ", z = " << z;
            }
        }
        std::array<double, 7> g{};
        std::array<double, 7> fm{};
        std::array<double, 7> g2{};
        atm8_chap_gg06(x, c.u, g);
        atm8_chap_gfg06(x, c.u, fm, g2);
        for (int j = 0; j <= 6; ++j) {
            auto gj = [&](double t) { return std::pow(f * t, 2 * j) * std::exp(x - t); };
            auto fj = [&](double t) { return gj(t) * std::log(t); };
            auto scale = [&](double t) { return gj(t) * (1.0 + std::fabs(std::log(t))); };
            double g_ref = GaussKronrod::integrate_rel(gj, x, c.u, 1e-13);
            double f_ref = GaussKronrod::integrate_rel(fj, x, c.u, 1e-13);
            double size = GaussKronrod::integrate_rel(scale, x, x + 200.0, 1e-13);
            EXPECT_NEAR(g_ref, g[j], 1e-12 * size) << "G_" << j << ", X = " << x << ", u = " << c.u;
            EXPECT_EQ(g[j], g2[j]);
            EXPECT_NEAR(f_ref, fm[j], 5e-8 * size) << "F_" << j << ", X = " << x << ", u = " << c.u;
        }
    }
}

}  // namespace
}  // namespace veskal
