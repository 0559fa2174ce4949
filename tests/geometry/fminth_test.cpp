#include "geometry/fminth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/refraction.h"

namespace veskal {
namespace {

constexpr double R = 6378.145;  // km
const double deg = std::acos(-1.0) / 180.0;

// Without refraction the ray is a straight line: its tangent altitude is
// (R + z) sin(th1) - R, found at once on the straight F of each layer; a ray
// whose tangent point lies below the lowest level meets the ground there,
// on a grid down to 0 km as on one whose lowest level lies at 1 km.
TEST(Fminth, TangentAltitudeOfAStraightRay) {
    const Consts consts;
    struct Case {
        double z, theta;
    };
    for (double zlow : {0.0, 1.0}) {
        Rfgrid grid;
        test::exponential_grid(grid, 487, 81.0, zlow, 2.5e-4, 0.0, consts);
        for (Case c : {Case{50.0, 95.0}, Case{50.0, 97.0}, Case{80.5, 98.0}, Case{30.0, 93.5}, Case{10.0, 100.0},
                       Case{80.9, 99.0}}) {
            double zmin = -1.0;
            fminth(grid, c.z, c.theta * deg, R, zmin, consts);
            const double tangent = (R + c.z) * std::sin(c.theta * deg) - R;
            if (tangent < zlow)
                EXPECT_EQ(zlow, zmin) << c.z << " " << c.theta;
            else
                EXPECT_NEAR(tangent, zmin, 1e-9) << c.z << " " << c.theta;
        }
    }
}

// In an exponential atmosphere the tangent point is where the invariant of
// the ray, (1 + N)(R + z) sin(theta), equals (1 + N)(R + z): so also for a
// ray that turns in its start's own layer, a metre above a level, which stays
// between that level and its start.
TEST(Fminth, TangentPointKeepsTheRayInvariant) {
    const Consts consts;
    Rfgrid grid;
    test::exponential_grid(grid, 487, 81.0, 0.0, 2.9e-4, 8.0, consts);
    struct Case {
        double z, theta;
    };
    const double level = grid.zlev(300);
    const double grazing = 90.0 + std::acos(1.0 - 0.5e-3 / (R + level)) / deg;  // drops half a metre
    for (Case c : {Case{50.0, 95.0}, Case{20.0, 93.0}, Case{80.0, 98.5}, Case{5.0, 91.0}, Case{level + 1e-3, grazing}}) {
        double zmin = -1.0;
        fminth(grid, c.z, c.theta * deg, R, zmin, consts);
        const double inv = (1.0 + grid_rf(grid, c.z, consts)) * (R + c.z) * std::sin(c.theta * deg);
        EXPECT_NEAR(inv, (1.0 + grid_rf(grid, zmin, consts)) * (R + zmin), 1e-7) << c.z << " " << c.theta;
        EXPECT_LT(zmin, c.z);
        EXPECT_GT(zmin, 0.0);
    }
    double zmin = -1.0;
    fminth(grid, level + 1e-3, grazing * deg, R, zmin, consts);
    EXPECT_GT(zmin, level);
}

}  // namespace
}  // namespace veskal
