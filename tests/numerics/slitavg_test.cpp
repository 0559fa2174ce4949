#include "numerics/slitavg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "io/io.h"

namespace veskal {
namespace {

using Vec = std::vector<double>;

// Every average below is exact in exact arithmetic; what is left is the
// rounding of a few dozen operations on values of order 10.
constexpr double kRounding = 1e-12;

double average(Io& io, const Vec& x, const Vec& y, double center, double width, int slittype) {
    return slitavg(io, x, y, int(x.size()), center, width, slittype);
}

// Points 0, 1, ..., 20, and the same count unevenly spaced over 0 .. 20.
std::vector<Vec> grids() {
    Vec even, uneven;
    for (int k = 0; k <= 20; ++k) {
        even.push_back(k);
        uneven.push_back(k + 0.3 * std::sin(1.7 * k));
    }
    return {even, uneven};
}

// The slit's weight integrates to 1 and is symmetric about the centre, so a
// constant averages to itself and a straight line to its value at the centre:
// for slits from a tenth of the data spacing (no point inside the slit) to
// several spacings, centred on a point, between points and at the ends of the
// data, where the slit reaches past them and the end interval is continued.
TEST(Slitavg, ConstantAndStraightLineAverageToTheirValueAtTheCentre) {
    std::ostringstream out, err;
    Io io(out, err);
    const auto line = [](double x) { return 3.0 - 0.4 * x; };
    for (const Vec& x : grids()) {
        const Vec one(x.size(), 1.0);
        Vec y;
        for (double v : x) y.push_back(line(v));
        for (int slittype : {0, 1}) {
            for (double width : {0.1, 0.2, 0.5, 1.0, 2.5, 7.0}) {
                for (double center : {x[0], 5.0, x[5], 5.5, 5.93, 19.9, x[20]}) {
                    SCOPED_TRACE(testing::Message() << "slittype " << slittype << " width " << width << " center "
                                                    << center);
                    EXPECT_NEAR(1.0, average(io, x, one, center, width, slittype), kRounding);
                    EXPECT_NEAR(line(center), average(io, x, y, center, width, slittype), kRounding);
                }
            }
        }
    }
    EXPECT_EQ("", out.str());
}

// A spike of height A on one point of a fine grid of spacing h is a hat of
// area A h. Worked out by hand for a slit of (half-)width W that holds it:
//   rectangle:                      A h / W
//   triangle, spike |s| >= h off centre: A h (1 - |s|/W)/W  (the weight is a
//                                   straight line under the hat)
//   triangle, spike at the centre:  A h/W (1 - h/(3W))  (the weight's kink
//                                   meets the hat's peak)
TEST(Slitavg, SpikeOnAFineGridWeighsItsAreaByTheSlit) {
    std::ostringstream out, err;
    Io io(out, err);
    constexpr double h = 0.01, A = 2.0, W = 1.0;
    Vec x;
    for (int k = 0; k <= 1000; ++k) x.push_back(k * h);
    const double center = x[500];
    struct Case {
        int slittype;
        int spike;  // index of the spiked point
        double expected;
    };
    const Case cases[] = {
        {0, 500, A * h / W},
        {0, 540, A * h / W},
        {1, 500, A * h / W * (1.0 - h / (3.0 * W))},
        {1, 525, A * h * (1.0 - 0.25) / W},
        {1, 440, A * h * (1.0 - 0.6) / W},
        {1, 499, A * h * (1.0 - 0.01) / W},
    };
    for (const Case& c : cases) {
        Vec y(x.size(), 0.0);
        y[c.spike] = A;
        EXPECT_NEAR(c.expected, average(io, x, y, center, W, c.slittype), 1e-15)
            << "slittype " << c.slittype << " spike at " << x[c.spike];
    }
}

// A slit wholly outside the data, too few points, a width of 0 or less or an
// unknown shape: one line on standard output and an average of 0.
TEST(Slitavg, RefusedSlitSaysWhyAndAveragesToZero) {
    const Vec x = {1.0, 2.0, 3.0}, y = {5.0, 6.0, 7.0};
    struct Case {
        Vec x, y;
        double center, width;
        int slittype;
        std::string message;
    };
    const std::string outside = " center wavelength not in the data range\n";
    const Case cases[] = {
        {x, y, 3.2, 0.3, 0, outside},
        {x, y, 3.2, 0.1, 1, outside},
        {x, y, 0.5, 0.9, 0, outside},
        {x, y, 0.5, 0.4, 1, outside},
        {{2.0}, {5.0}, 2.0, 1.0, 0, outside},
        {x, y, 2.0, 0.0, 0, " slitavg: slit width 0. is not above 0; average set to 0\n"},
        {x, y, 2.0, -0.5, 1, " slitavg: slit width -0.5 is not above 0; average set to 0\n"},
        {x, y, 2.0, 1.0, 2, " slitavg: slittype 2 is neither 0 (rectangle) nor 1 (triangle); average set to 0\n"},
        {x, y, 2.0, 1.0, -1, " slitavg: slittype -1 is neither 0 (rectangle) nor 1 (triangle); average set to 0\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        Io io(out, err);
        EXPECT_EQ(0.0, average(io, c.x, c.y, c.center, c.width, c.slittype)) << c.message;
        EXPECT_EQ(c.message, out.str());
    }
    // A slit that only reaches into the data is averaged, the end interval continued
    std::ostringstream out, err;
    Io io(out, err);
    EXPECT_NEAR(7.25, average(io, x, y, 3.25, 0.6, 0), kRounding);
    EXPECT_EQ("", out.str());
}

}  // namespace
}  // namespace veskal
