#include "atmosphere/cmptwgt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "atmosphere/cp101.h"

namespace veskal {
namespace {

constexpr double rounding = 1e-14;

TEST(Cmptwgt101, ConstantTemperatureStaysAndAWorkedCase) {
    std::ostringstream out, err;
    Io io(out, err);
    const Switches sw;
    {
        auto atm = std::make_unique<Atm101>();
        cp101(*atm);
        std::vector<double> t(101, 231.5), xlg(101), w(101);
        for (int i = 0; i < 101; ++i) xlg[std::size_t(i)] = std::log(0.3 * std::pow(atm->p_101(i + 1), 0.4));
        cmptwgt101(io, sw, atm->p_101lg.all(), t, xlg, 101, w);
        for (int i = 0; i < 101; ++i) EXPECT_NEAR(231.5, w[std::size_t(i)], rounding * 231.5) << i + 1;
    }
    // Columns 1, 2, 4 atm-cm at 200, 220, 260 K:
    //   w = 200, (200 + 210)/2 = 205, (410 + 240 * 2)/4 = 222.5
    const std::vector<double> plg = {-2.0, -1.0, -0.5}, t = {200.0, 220.0, 260.0};
    const std::vector<double> xlg = {0.0, std::log(2.0), std::log(4.0)};
    std::vector<double> w(3);
    cmptwgt101(io, sw, plg, t, xlg, 3, w);
    EXPECT_EQ(200.0, w[0]);
    EXPECT_NEAR(205.0, w[1], rounding * 205.0);
    EXPECT_NEAR(222.5, w[2], rounding * 222.5);
    EXPECT_TRUE(out.str().empty());
}

// A natural spline of layer values linear in ln p is that line at levels
// 41..101; above, 1.5 K cooler per level whatever the layers say.
TEST(Cmptwgt11, SplineBelowLevel41AndFixedCoolingAbove) {
    std::ostringstream out, err;
    Io io(out, err);
    auto atm = std::make_unique<Atm101>();
    cp101(*atm);
    const std::vector<double> pl = {std::log(1e-3), std::log(0.02), std::log(0.2), std::log(0.5), 0.0};
    std::vector<double> tl;
    for (double v : pl) tl.push_back(250.0 + 5.0 * v);
    std::vector<double> w(101);
    cmptwgt11(io, pl, tl, 5, atm->p_101lg.all(), w, 101);
    for (int i = 41; i <= 101; ++i)
        EXPECT_NEAR(250.0 + 5.0 * atm->p_101lg(i), w[std::size_t(i - 1)], 1e-12) << "level " << i;
    for (int i = 1; i <= 40; ++i) EXPECT_DOUBLE_EQ(w[40] - 1.5 * (41 - i), w[std::size_t(i - 1)]) << "level " << i;
}


// With jprint(6) = 1 the weighting writes its table to standard output: the
// altitude by a 7-km scale height, the temperature, the column, the weighted
// temperature and the column of each level's layer.
TEST(Cmptwgt101, TableOnStandardOutput) {
    std::ostringstream out, err;
    Io io(out, err);
    Switches sw;
    sw.jprint(6) = 1;
    const std::vector<double> plg = {-2.0, -1.0, -0.5}, t = {200.0, 220.0, 260.0};
    const std::vector<double> xlg = {0.0, std::log(2.0), std::log(4.0)};
    std::vector<double> w(3);
    cmptwgt101(io, sw, plg, t, xlg, 3, w);
    EXPECT_EQ(
        "   p101lg        t_101      cumo3        twgt        do3\n"
        "  0.1400E+02  0.2000E+03  0.1000E+01  0.2000E+03  0.1000E+01\n"
        "  0.7000E+01  0.2200E+03  0.2000E+01  0.2050E+03  0.1000E+01\n"
        "  0.3500E+01  0.2600E+03  0.4000E+01  0.2225E+03  0.2000E+01\n",
        out.str());
}

}  // namespace
}  // namespace veskal
