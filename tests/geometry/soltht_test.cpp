#include "geometry/soltht.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "geometry/rfscal.h"
#include "support/scratch.h"

namespace veskal {
namespace {

constexpr double R = 6378.145;  // km
// The quadratic in monomial form on a thin layer, far from x = 0, loses about
// ten digits to cancellation
constexpr double quadrature_rounding = 1e-5;

// Each basis polynomial is 1 at its own abscissa and 0 at the other two,
// also for abscissae close together far from the origin (ray coordinates).
TEST(Quadcoe, LagrangeBasisOfThreeAbscissae) {
    for (auto xs : {std::array<double, 3>{-1.5, 0.2, 3.7}, std::array<double, 3>{6400.1, 6400.3, 6401.0}}) {
        FArray1<double, 3> x;
        for (int i = 1; i <= 3; ++i) x(i) = xs[i - 1];
        FArray2<double, 3, 3> coe;
        quadcoe(x, coe);
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 3; ++i) {
                const double l = coe(j, 1) + coe(j, 2) * x(i) + coe(j, 3) * x(i) * x(i);
                EXPECT_NEAR(i == j ? 1.0 : 0.0, l, 1e-6) << j << " at " << i;
            }
    }
}

// In a layer of constant refractivity the ray is a straight line: with its
// impact parameter rho = (R + za) sin(theta), the central angle it sweeps
// from radius ra to rb is acos(rho/rb) - acos(rho/ra) and its length
// sqrt(rb^2 - rho^2) - sqrt(ra^2 - rho^2). Each call writes the invariant and
// the ray coordinates to standard output.
TEST(Soltht, StraightLineInAConstantLayer) {
    const Consts consts;
    const double deg = std::acos(-1.0) / 180.0;
    const double za = 10.0, zb = 10.0 + 1.0 / 6.0, ra = R + za, rb = R + zb;
    for (double n0 : {0.0, 2.5e-4}) {
        for (double theta : {0.0, 30.0, 60.0, 85.0, 89.9}) {
            std::ostringstream out, err;
            Io io(out, err);
            const double rho = ra * std::sin(theta * deg);
            const double c = (1.0 + n0) * ra * std::sin(theta * deg);
            double dphi = -1.0, st2 = 0.0, ds = 0.0;
            FArray1<double, 3> x;
            soltht(za, zb, R, 0.0, n0, c, dphi, x, st2, ds, consts, io);
            const double angle = std::acos(rho / rb) - std::acos(rho / ra);
            EXPECT_NEAR(angle, dphi, quadrature_rounding * angle) << n0 << " " << theta;
            EXPECT_NEAR(std::sqrt(rb * rb - rho * rho) - std::sqrt(ra * ra - rho * rho), ds, 1e-9) << theta;
            EXPECT_NEAR(rho / rb, st2, 1e-15) << theta;
            EXPECT_NEAR((1.0 + n0) * std::sqrt(rb * rb - rho * rho), x(3), 1e-8) << theta;
            const auto lines = test::split_lines(out.str());
            ASSERT_EQ(2u, lines.size());
            EXPECT_EQ(0u, lines[0].rfind(" soltht. c ", 0));
            EXPECT_EQ(0u, lines[1].rfind(" soltht. xp ", 0));
        }
    }
}

// A segment of no extent sweeps nothing and has no length; its sine is the
// one at its lower end.
TEST(Soltht, NoExtent) {
    const Consts consts;
    Io io;
    const double H = -8.0, rf0 = 2.9e-4, c = 6000.0;
    double dphi = 1.0, st2 = 0.0, ds = 1.0;
    FArray1<double, 3> x;
    x(1) = x(2) = x(3) = 1.0;
    soltht(5.0, 5.0 + 0.5e-6, R, H, rf0, c, dphi, x, st2, ds, consts, io);
    EXPECT_EQ(0.0, dphi);
    EXPECT_EQ(0.0, ds);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(0.0, x(i));
    EXPECT_DOUBLE_EQ(c / ((R + 5.0) * (1.0 + rf0 * std::exp(5.0 / H))), st2);
}

// A segment whose lower two points both lie at the ray's turning point
// (rounding at a tangent point makes their ray coordinates 0 alike) has no
// quadratic through its points: it is integrated by the trapezoid rule and
// still gives the straight line's angle from the turning radius rho,
// acos(rho/rb), and its length sqrt(rb^2 - rho^2).
TEST(Soltht, CoincidentRayCoordinatesTakeTheTrapezoidRule) {
    const Consts consts;
    std::ostringstream out, err;
    Io io(out, err);
    const double n0 = 2.5e-4, za = 10.0, zb = 10.01;
    const double rho = R + za + 0.5 * (zb - za);  // between the middle point and the upper end
    const double rb = R + zb;
    double dphi = 0.0, st2 = 0.0, ds = 0.0;
    FArray1<double, 3> x;
    soltht(za, zb, R, 0.0, n0, (1.0 + n0) * rho, dphi, x, st2, ds, consts, io);
    EXPECT_EQ(0.0, x(1));
    EXPECT_EQ(0.0, x(2));
    EXPECT_NEAR(std::acos(rho / rb), dphi, 1e-6 * std::acos(rho / rb));
    EXPECT_NEAR(std::sqrt(rb * rb - rho * rho), ds, 1e-9);
}

}  // namespace
}  // namespace veskal
