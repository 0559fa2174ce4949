#include "geometry/frstz2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "solver/iniclz.h"

namespace veskal {
namespace {

// Beer-Lambert attenuation of the direct beam on a small grid of depths.
TEST(Frstz2, AttenuatesAlongTheSlantPath) {
    Consts consts;
    Es es;
    iniclz(consts, es);
    Thkns th;
    const double depths[] = {0.0, 0.01, 0.1, 0.5, 1.2};
    for (int i = 1; i <= 5; ++i) th.tt(i) = depths[i - 1];
    FArray1<double, nlev> trbeam{};
    double fs = -1.0;
    struct Case {
        double sza, mu0;
    };
    for (Case c : {Case{0.0, 1.0}, Case{60.0, std::cos(60.0 * consts.dtr)}, Case{89.0, std::cos(89.0 * consts.dtr)}}) {
        frstz2(trbeam, c.sza, fs, 5, th, consts);
        EXPECT_EQ(1.0, trbeam(1));
        for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(std::exp(-depths[i - 1] / c.mu0), trbeam(i)) << c.sza << " " << i;
        EXPECT_DOUBLE_EQ(c.mu0 * trbeam(5), fs);
        EXPECT_EQ(0.0, trbeam(6));  // beyond the surface level nothing is written
    }
    // The sun on the horizon: only the top level sees it, no flux arrives
    frstz2(trbeam, 90.0, fs, 5, th, consts);
    EXPECT_EQ(1.0, trbeam(1));
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(0.0, trbeam(i));
    EXPECT_EQ(0.0, fs);
}

}  // namespace
}  // namespace veskal
