#include "atmosphere/splint2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "numerics/spline.h"
#include "support/scratch.h"

namespace veskal {
namespace {

// A clamped cubic spline through the points of a cubic, with the cubic's own
// end slopes, is that cubic: value and slope agree to rounding.
constexpr double cubic_rounding = 1e-12;

double cubic(double x) { return 0.3 * x * x * x - 1.2 * x * x + 0.5 * x + 2.0; }
double cubic_slope(double x) { return 0.9 * x * x - 2.4 * x + 0.5; }

TEST(Splint2, ValueAndSlopeOfACubicOnAscendingAndDescendingTables) {
    std::ostringstream out, err;
    Io io(out, err);
    for (bool descending : {false, true}) {
        std::vector<double> x = {-2.0, -1.3, -0.2, 0.7, 1.5, 2.8, 4.0};
        if (descending) std::reverse(x.begin(), x.end());
        std::vector<double> y, d2(x.size());
        for (double v : x) y.push_back(cubic(v));
        const int n = int(x.size());
        int code = 0;
        spline(io, x, y, n, cubic_slope(x.front()), cubic_slope(x.back()), d2, code);
        // Between knots, at interior knots hit exactly, at the ends and beyond
        for (double t : {-2.5, -2.0, -1.7, -0.2, 0.1, 0.7, 1.5, 3.3, 4.0, 4.6}) {
            double v, s;
            splint2(io, x, y, d2, n, t, v, s, code);
            EXPECT_NEAR(cubic(t), v, cubic_rounding * 10.0) << "t = " << t << (descending ? " descending" : "");
            EXPECT_NEAR(cubic_slope(t), s, cubic_rounding * 10.0) << "t = " << t << (descending ? " descending" : "");
            // The value agrees with the plain evaluation
            double plain;
            splint(io, x, y, d2, n, t, plain, code);
            EXPECT_EQ(plain, v) << "t = " << t;
        }
    }
}

TEST(Splint2, KnotHitReturnsItsOrdinateUnchanged) {
    std::ostringstream out, err;
    Io io(out, err);
    const std::vector<double> x = {0.0, 1.0, 2.0, 3.0, 4.0};
    const std::vector<double> y = {0.1, 0.7, 0.3, 0.9, 0.4};
    std::vector<double> d2(5);
    int code = 0;
    spline(io, x, y, 5, 1e30, 1e30, d2, code);
    double v, s, sl, sr;
    splint2(io, x, y, d2, 5, 2.0, v, s, code);  // the first probe
    EXPECT_EQ(0.3, v);
    // The slope there is the spline's, the same seen from either side
    splint2(io, x, y, d2, 5, 2.0 - 1e-7, v, sl, code);
    splint2(io, x, y, d2, 5, 2.0 + 1e-7, v, sr, code);
    EXPECT_NEAR(sl, s, 1e-6);
    EXPECT_NEAR(sr, s, 1e-6);
}

TEST(Splint2, EqualBracketingAbscissaeStopWithTheListingLine) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    Io io(out, err);
    io.open(23, "profil.dat");
    // Beyond a table whose last two abscissae are equal
    const std::vector<double> x = {0.0, 1.0, 2.0, 2.0};
    const std::vector<double> y = {0.0, 1.0, 2.0, 3.0};
    const std::vector<double> d2 = {0.0, 0.0, 0.0, 0.0};
    double v, s;
    try {
        splint2(io, x, y, d2, 4, 3.0, v, s, 0);
        FAIL() << "no stop";
    } catch (const RunStop& stop) {
        EXPECT_EQ(1, stop.status);
    }
    // A free-format line: its leading blank, then the text " bad xa input"
    EXPECT_EQ("  bad xa input\n", test::slurp("profil.dat"));
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace veskal
