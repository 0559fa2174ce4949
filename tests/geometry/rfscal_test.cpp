#include "geometry/rfscal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/refraction.h"
#include "geometry/soltht.h"

namespace veskal {
namespace {

// A layer model passes through both of its levels; a layer that the model
// holds constant (equal or zero values, or refractivity growing with
// altitude) keeps the value of its first level at every altitude.
TEST(Rfscal, ExponentialThroughBothLevelsOrConstantAtTheFirst) {
    const Consts consts;
    double H = 1.0, rf0 = 1.0;
    // 10 km at 1e-4 and the ground at 2.7e-4: scale length 10/ln 2.7
    rfscal(1e-4, 2.7e-4, 10.0, 0.0, H, rf0, consts);
    EXPECT_DOUBLE_EQ(-10.0 / std::log(2.7), H);
    EXPECT_DOUBLE_EQ(2.7e-4, rf0);
    EXPECT_DOUBLE_EQ(std::sqrt(2.7) * 1e-4, rfintp(H, rf0, 5.0, consts));
    EXPECT_DOUBLE_EQ(1e-4, rfintp(H, rf0, 10.0, consts));

    struct Case {
        double n1, n2, z1, z2;
    };
    for (Case c : {Case{2e-4, 2e-4, 3.0, 1.0}, Case{0.0, 2e-4, 3.0, 1.0}, Case{2e-4, 0.0, 3.0, 1.0},
                   Case{2e-4, 1e-4, 3.0, 1.0}, Case{1e-4, 2e-4, 1.0, 3.0}}) {
        rfscal(c.n1, c.n2, c.z1, c.z2, H, rf0, consts);
        EXPECT_GT(H, -consts.eps) << c.n1 << " " << c.n2;
        for (double z : {-5.0, 0.0, c.z1, c.z2, 80.0}) EXPECT_EQ(c.n1, rfintp(H, rf0, z, consts)) << z;
    }
}

// The exponent of the model is bounded at -+300: far above a layer of 1 km
// scale length nothing is left, far below it grows no further than e^300.
TEST(Rfintp, BoundsItsExponent) {
    const Consts consts;
    EXPECT_EQ(0.0, rfintp(-1.0, 3e-4, 300.5, consts));
    EXPECT_EQ(3e-4 * std::exp(300.0), rfintp(-1.0, 3e-4, -400.0, consts));
    EXPECT_EQ(3e-4 * std::exp(300.0), rfintp(-1.0, 3e-4, -300.0, consts));
}

// The interval of a decreasing grid (top first) or an increasing one: beyond
// or within eps of an end the end interval, on an interior point (or within
// eps of it) the interval below it on the grid (the one that starts there).
TEST(Findex, IntervalOfAnAltitude) {
    const Consts consts;
    const double e = 0.5 * consts.eps;
    const std::vector<double> down = {81.0, 50.0, 20.0, 10.0, 0.0};
    const std::vector<double> up = {0.0, 10.0, 20.0, 50.0, 81.0};
    struct Case {
        double x;
        int klo_down, klo_up;
    };
    for (Case c : {Case{90.0, 1, 4}, Case{81.0, 1, 4}, Case{81.0 - e, 1, 4}, Case{60.0, 1, 4}, Case{50.0, 2, 4},
                   Case{50.0 + e, 2, 4}, Case{50.0 - e, 2, 4}, Case{35.0, 2, 3}, Case{10.0, 4, 2},
                   Case{0.0, 4, 1}, Case{e, 4, 1}, Case{-3.0, 4, 1}}) {
        int klo = 0, khi = 0;
        findex(down, 5, c.x, klo, khi, consts);
        EXPECT_EQ(c.klo_down, klo) << c.x;
        EXPECT_EQ(klo + 1, khi);
        findex(up, 5, c.x, klo, khi, consts);
        EXPECT_EQ(c.klo_up, klo) << c.x;
        EXPECT_EQ(klo + 1, khi);
    }
}

// The layer models of a grid, made once, are those rfscal makes for each
// layer from its upper and from its lower level, and the indices of a ray
// crossing a layer those of its lower-first model, to the last bit.
TEST(SetRfgrid, HoldsTheModelsOfRfscalInBothOrders) {
    const Consts consts;
    Rfgrid grid;
    test::exponential_grid(grid, 487, 81.0, 0.0, 2.9e-4, 8.0, consts);
    grid.rflev(200) = grid.rflev(201);  // one constant layer
    set_rfgrid(grid, 487, consts);
    for (int k = 1; k <= 486; ++k) {
        double H = 0.0, rf0 = 0.0;
        rfscal(grid.rflev(k), grid.rflev(k + 1), grid.zlev(k), grid.zlev(k + 1), H, rf0, consts);
        EXPECT_EQ(H, grid.hrf(k)) << k;
        EXPECT_EQ(rf0, grid.rf0(k)) << k;
        rfscal(grid.rflev(k + 1), grid.rflev(k), grid.zlev(k + 1), grid.zlev(k), H, rf0, consts);
        EXPECT_EQ(H, grid.hrf_up(k)) << k;
        EXPECT_EQ(rf0, grid.rf0_up(k)) << k;
        for (int i = 1; i <= 3; ++i) {
            const double z = segment_point(grid.zlev(k + 1), grid.zlev(k), i);
            EXPECT_EQ(1.0 + rfintp(H, rf0, z, consts), grid.np_up(k)(i)) << k;
        }
    }
}

}  // namespace
}  // namespace veskal
