#include "geometry/setang.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>

#include "io/io.h"

namespace veskal {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kTopRadius = 6452.0;  // km, 81 km above a 6371 km Earth
// Rounding of the arc functions and of the program's degree factor (short by
// 3e-11 of its value): far below a thousandth of an arc second.
constexpr double kAngle = 1e-7;  // degrees
// The azimuth is compared by its cosine: in the plane of the sun (phi 0 or
// 180) an arc cosine near 1 turns a rounding of 1e-16 into 1e-6 degrees. The
// degree factor's 3e-11 reaches the cosine through angles of a radian or two.
constexpr double kCosine = 1e-10;

using Vec3 = std::array<double, 3>;
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 add(const Vec3& a, double f, const Vec3& b) { return {a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]}; }
Vec3 unit(const Vec3& a) { return add({0, 0, 0}, 1.0 / std::sqrt(dot(a, a)), a); }
double angle(const Vec3& a, const Vec3& b) { return std::acos(std::clamp(dot(a, b), -1.0, 1.0)) / kDeg; }

struct Angles {
    double vza, phi, sza;
};

// The angles worked out in three dimensions: the line of sight enters the top
// sphere at T = (0, 0, 6452) heading down along -v, v the direction to the
// sensor at zenith angle vza; the sun lies in the direction s, its azimuth
// 180 - phi from that of v (phi 0: sun behind the sensor, the scattering
// angle largest). The ray meets the sphere of radius r at the first crossing,
// or at its lowest point when it passes above that sphere. There the zenith
// angles are those of v and s from the local vertical, and the relative
// azimuth is 180 degrees less the angle between their horizontal parts.
Angles traced(const Angles& top, double r) {
    const Vec3 v = {std::sin(top.vza * kDeg), 0.0, std::cos(top.vza * kDeg)};
    const double as = (180.0 - top.phi) * kDeg;
    const Vec3 s = {std::sin(top.sza * kDeg) * std::cos(as), std::sin(top.sza * kDeg) * std::sin(as),
                    std::cos(top.sza * kDeg)};
    const double b = kTopRadius * std::sin(top.vza * kDeg);  // impact parameter
    const double t = kTopRadius * std::cos(top.vza * kDeg) - std::sqrt(std::max(0.0, r * r - b * b));
    const Vec3 n = unit(add({0.0, 0.0, kTopRadius}, -t, v));
    const Vec3 vh = unit(add(v, -dot(v, n), n)), sh = unit(add(s, -dot(s, n), n));
    return {angle(v, n), 180.0 - angle(vh, sh), angle(s, n)};
}

Angles local(Io& io, int flag, const Angles& top, double p) {
    Angles a{-1.0, -1.0, -1.0};
    setang(io, flag, top.vza, top.phi, top.sza, p, a.vza, a.phi, a.sza, Consts{});
    return a;
}

double radius_of(double p) { return 6371.0 - 6.95 * std::log(p); }

// Against the straight ray through the sphere, in and across the plane of the
// sun, at the ground, mid-atmosphere and near the top; with a line of sight
// too oblique to reach the ground (sin(vza) above 6371/6452) taken at its
// lowest point, where it is horizontal.
TEST(Setang, MatchesAStraightRayThroughTheSphere) {
    std::ostringstream out, err;
    Io io(out, err);
    const Angles tops[] = {{30.0, 0.0, 40.0}, {30.0, 180.0, 40.0}, {45.0, 90.0, 70.0}, {70.0, 135.0, 20.0},
                           {60.0, 30.0, 85.0}, {10.0, 120.0, 5.0}, {85.0, 60.0, 50.0}, {89.0, 150.0, 60.0}};
    for (const Angles& top : tops) {
        for (double p : {1.0, 0.3, 0.01, 1e-4}) {
            const Angles want = traced(top, radius_of(p));
            const Angles got = local(io, 1, top, p);
            SCOPED_TRACE(testing::Message() << "vza " << top.vza << " phi " << top.phi << " sza " << top.sza
                                            << " p " << p);
            EXPECT_NEAR(want.vza, got.vza, kAngle);
            EXPECT_NEAR(std::cos(want.phi * kDeg), std::cos(got.phi * kDeg), kCosine);
            EXPECT_NEAR(want.sza, got.sza, kAngle);
        }
    }
    // The grazing line of sight at the ground: horizontal, every angle a number
    const Angles graze = local(io, 1, {85.0, 60.0, 50.0}, 1.0);
    EXPECT_EQ(90.0, graze.vza);
    EXPECT_FALSE(std::isnan(graze.phi) || std::isnan(graze.sza));
    EXPECT_EQ("", out.str());
}

// Where nothing turns: flag 0; the top of the atmosphere itself; a nadir view,
// which stays on the vertical. And at 1 atm the sine of the view zenith angle
// grows by the ratio of the radii, 6452/6371.
TEST(Setang, KeepsTheAnglesAtTheTopAndOnTheVertical) {
    std::ostringstream out, err;
    Io io(out, err);
    const Angles top = {40.0, 70.0, 55.0};
    const Angles copied = local(io, 0, top, 0.5);
    EXPECT_EQ(top.vza, copied.vza);
    EXPECT_EQ(top.phi, copied.phi);
    EXPECT_EQ(top.sza, copied.sza);

    const Angles at_top = local(io, 1, top, std::exp(-81.0 / 6.95));
    EXPECT_NEAR(top.vza, at_top.vza, kAngle);
    EXPECT_NEAR(top.phi, at_top.phi, kAngle);
    EXPECT_NEAR(top.sza, at_top.sza, kAngle);

    for (double p : {1.0, 0.1}) {
        const Angles nadir = local(io, 1, {0.0, 70.0, 55.0}, p);
        EXPECT_EQ(0.0, nadir.vza);
        EXPECT_EQ(70.0, nadir.phi);
        EXPECT_NEAR(55.0, nadir.sza, 1e-12);
    }

    // Both sines taken with the program's own degree factor
    const double dtr = Consts{}.dtr;
    for (double vza : {5.0, 30.0, 60.0, 80.0}) {
        const Angles ground = local(io, 1, {vza, 70.0, 55.0}, 1.0);
        EXPECT_NEAR(std::sin(vza * dtr) * 6452.0 / 6371.0, std::sin(ground.vza * dtr), 1e-15) << vza;
    }
    EXPECT_EQ("", out.str());
}

// A pressure of 0 or less has no altitude: the angles are copied, with a line
// on standard output.
TEST(Setang, NonPositivePressureKeepsTheAnglesAndSaysSo) {
    for (double p : {0.0, -0.2}) {
        std::ostringstream out, err;
        Io io(out, err);
        const Angles kept = local(io, 1, {40.0, 70.0, 55.0}, p);
        EXPECT_EQ(40.0, kept.vza);
        EXPECT_EQ(70.0, kept.phi);
        EXPECT_EQ(55.0, kept.sza);
        EXPECT_NE(std::string::npos, out.str().find("setang: pressure")) << out.str();
    }
}

}  // namespace
}  // namespace veskal
