#include "geometry/firstzmuop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "geometry/example.h"
#include "geometry/firstz.h"
#include "geometry/ray_column.h"

namespace veskal {
namespace {

constexpr double earth_radius = 6378.145;  // km
constexpr double pi = 3.141592653589793;

void los_beam(test::Geometry& g, Io& io, FArray1<double, nlev>& T, double sza, double scan, double azm) {
    firstzmuop(g.h, g.ps, T, sza, g.s, g.lmax, g.incp1, scan, azm, g.chpmn, g.thkns, g.switches, g.consts, g.out, io);
}

void column_beam(test::Geometry& g, Io& io, double sza) {
    firstz(g.h, g.ps, g.trbeam, sza, g.s, g.lmax, g.incp1, g.chpmn, g.thkns, g.switches, g.consts, g.out, io);
}

// Local solar zenith angle (degrees) at the point where the straight line of
// sight leaving the ground point at zenith angle scan, in the relative
// azimuth azm, reaches altitude z (km), by vectors from the Earth's centre:
// the ground point on the z axis, the sun in the x-z plane on the +x side,
// and the line leaving away from the sun at azimuth 0 (towards it at 180).
double local_sza(double sza, double scan, double azm, double z) {
    const double d2r = pi / 180.0;
    const double R = earth_radius;
    const double sun[3] = {std::sin(sza * d2r), 0.0, std::cos(sza * d2r)};
    const double a = (180.0 - azm) * d2r;
    const double d[3] = {std::sin(scan * d2r) * std::cos(a), std::sin(scan * d2r) * std::sin(a), std::cos(scan * d2r)};
    // Distance along the line to radius R + z
    const double t = -R * d[2] + std::sqrt((R + z) * (R + z) - R * R * (1.0 - d[2] * d[2]));
    const double p[3] = {t * d[0], t * d[1], R + t * d[2]};
    const double norm = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const double c = (sun[0] * p[0] + sun[1] * p[1] + sun[2] * p[2]) / norm;
    return std::acos(std::clamp(c, -1.0, 1.0)) / d2r;
}

// Looking straight up from the ground point (scan angle 0) the line of sight
// crosses every level over the ground point: the beam is firstz's to the last
// bit, so the correction of the line-of-sight beam is exactly 0 at every
// level, with the sun high, low, on the horizon and below it (down to the
// sun that still grazes the top level), at every azimuth and also over a
// raised ground; the ground flux is that of the vertical column.
TEST(Firstzmuop, ScanAngleZeroIsTheBeamOverTheGroundPoint) {
    for (double pnot : {1.0, 0.6}) {
        Io io;
        auto g = test::example_312(io, pnot);
        for (double sza : {0.0, 60.0, 89.0, 90.0, 92.0, 95.0, 98.0}) {
            column_beam(*g, io, sza);
            const double fs = g->out.fs;
            for (double azm : {0.0, 90.0, 180.0}) {
                FArray1<double, nlev> T{};
                los_beam(*g, io, T, sza, 0.0, azm);
                const std::string what = "pnot " + std::to_string(pnot) + " sza " + std::to_string(sza) + " azm " +
                                         std::to_string(azm);
                for (int k = 1; k <= g->incp1; ++k) ASSERT_EQ(0.0, T(k) - g->trbeam(k)) << what << " level " << k;
                EXPECT_EQ(fs, g->out.fs) << what;
            }
        }
    }
}

// From a sunlit ground point no crossing point of a line of sight is in the
// Earth's shadow: every level of every line, at every azimuth, gets some
// direct beam, and the ground its flux.
TEST(Firstzmuop, NoLevelShadowedWithTheSunAboveTheHorizon) {
    Io io;
    auto g = test::example_312(io);
    FArray1<double, nlev> T{};
    for (double sza : {30.0, 60.0, 85.0, 89.0, 89.9})
        for (double scan : {30.0, 60.0, 80.0, 85.0})
            for (double azm : {0.0, 45.0, 90.0, 135.0, 180.0}) {
                los_beam(*g, io, T, sza, scan, azm);
                for (int k = 1; k <= g->incp1; ++k)
                    ASSERT_GT(T(k), 0.0) << sza << " " << scan << " " << azm << " level " << k;
                EXPECT_GT(g->out.fs, 0.0) << sza << " " << scan << " " << azm;
            }
}

// Relative azimuths phi and 360 - phi are mirror images about the plane of
// the sun and the vertical: the same beam up to the last-bit difference of
// the two cosines, which a ray passing close above its tangent point
// magnifies a millionfold (the path near the tangent point varies like the
// square root of the height above it).
TEST(Firstzmuop, MirrorAzimuthsGiveTheSameBeam) {
    Io io;
    auto g = test::example_312(io);
    for (double sza : {60.0, 92.0})
        for (double phi : {30.0, 90.0, 150.0}) {
            FArray1<double, nlev> a{}, b{};
            los_beam(*g, io, a, sza, 60.0, phi);
            const double fs = g->out.fs;
            los_beam(*g, io, b, sza, 60.0, 360.0 - phi);
            EXPECT_NEAR(fs, g->out.fs, 1e-8 * fs);
            for (int k = 1; k <= g->incp1; ++k)
                ASSERT_NEAR(a(k), b(k), 1e-8 * a(k)) << sza << " " << phi << " level " << k;
        }
}

// An isothermal atmosphere of scale height 7 km, Rayleigh depth 0.4 and an
// absorber depth 0.1 mixed like the air: at each model level the slant depth
// of the beam is that of a direct quadrature along the straight solar ray
// through the crossing point, whose local solar zenith angle follows from the
// geometry of the line of sight; a point whose ray meets the ground gets no
// beam. The accuracy of the shells falls with the local angle, as for the
// beam over the ground point. The top model level follows the sun of the
// ground point: the whole beam while it is up there, even where the line's
// crossing point of the top shell already sees it below its horizon, and
// that crossing point's beam once it has set.
TEST(Firstzmuop, MatchesTheSlantColumnAtEachCrossingPoint) {
    const double H = 7.0, coefray = 0.4, mix = 0.1;
    const double tau0 = coefray + mix;
    auto g = std::make_unique<test::Geometry>();
    Io io;
    test::isothermal_atmosphere(*g, H, mix);
    test::wavelength(*g, io, coefray, 1.0);
    struct Case {
        double sza, scan, azm;
    };
    for (Case c : {Case{80.0, 60.0, 0.0}, Case{80.0, 60.0, 90.0}, Case{80.0, 60.0, 180.0}, Case{85.0, 45.0, 0.0},
                   Case{88.0, 70.0, 0.0}, Case{89.0, 60.0, 180.0}, Case{89.5, 60.0, 0.0}, Case{92.0, 60.0, 180.0},
                   Case{92.0, 60.0, 0.0}, Case{96.0, 60.0, 180.0}}) {
        FArray1<double, nlev> T{};
        los_beam(*g, io, T, c.sza, c.scan, c.azm);
        if (c.sza <= 90.0) {
            EXPECT_EQ(1.0, T(1)) << c.sza << " " << c.scan << " " << c.azm;
        } else {
            const double ztop = (g->h(1) - 1.0) * earth_radius;
            const double chi = local_sza(c.sza, c.scan, c.azm, ztop);
            const double top = test::ray_depth(earth_radius, H, tau0, ztop, chi, 20000);
            EXPECT_NEAR(top, -std::log(T(1)), 3e-3 * top) << c.sza << " " << c.scan << " " << c.azm;
        }
        int lit = 0;
        for (int k = 2; k <= g->incp1; k += 3) {
            const double z = -H * std::log(g->thkns.plev(k));
            const double chi = local_sza(c.sza, c.scan, c.azm, z);
            const double expect = test::ray_depth(earth_radius, H, tau0, z, chi, 20000);
            const std::string what = std::to_string(c.sza) + " " + std::to_string(c.scan) + " " +
                                     std::to_string(c.azm) + " level " + std::to_string(k) + " at " +
                                     std::to_string(z) + " km, local " + std::to_string(chi);
            // Points within two shells of the edge of the Earth's shadow lie
            // between lit and shadowed spherical levels
            const double tangent = (earth_radius + z) * std::sin(chi * pi / 180.0) - earth_radius;
            if (chi > 90.0 && std::abs(tangent) < 2.0 / 6.0) continue;
            if (std::isinf(expect)) {
                EXPECT_EQ(0.0, T(k)) << what;
                continue;
            }
            ++lit;
            const double tol = chi < 86.0 ? 3e-5 : (chi < 89.5 ? 3e-4 : 3e-3);
            EXPECT_NEAR(expect, -std::log(T(k)), tol * expect) << what;
        }
        EXPECT_GT(lit, 0) << c.sza << " " << c.scan << " " << c.azm;
    }
}

// The sun far below the horizon: the top levels are shadowed or too few are
// lit for a spline; every level but the top gets no beam, the ground no
// flux, and nothing is undefined. The top level sees the sun while the line
// crosses the top shell short of that shell's shadow (a line of scan angle 60
// crosses it 1.2 degrees of arc from the ground point, toward the sun at
// azimuth 180 and away from it at 0), and not beyond: then the whole line
// lies in the night.
TEST(Firstzmuop, SunFarBelowTheHorizonLeavesAtMostTheTopLevel) {
    Io io;
    auto g = test::example_312(io);
    const double ztop = (g->h(1) - 1.0) * earth_radius;
    const double top_shadow = 180.0 - std::asin(earth_radius / (earth_radius + ztop)) * 180.0 / pi;
    for (double sza : {99.0, 99.2, 100.0, 100.5, 120.0, 180.0})
        for (double azm : {0.0, 180.0}) {
            FArray1<double, nlev> T{};
            los_beam(*g, io, T, sza, 60.0, azm);
            const double chi = local_sza(sza, 60.0, azm, ztop);
            const std::string what = std::to_string(sza) + " " + std::to_string(azm) + " local " + std::to_string(chi);
            if (chi < top_shadow - 0.1) {
                EXPECT_GT(T(1), 0.0) << what;
            } else if (chi > top_shadow + 0.1) {
                EXPECT_EQ(0.0, T(1)) << what;
            }
            EXPECT_LT(T(1), 1.0) << what;
            for (int k = 2; k <= g->incp1; ++k) {
                ASSERT_TRUE(std::isfinite(T(k))) << what << " level " << k;
                if (sza >= 100.0) {
                    ASSERT_EQ(0.0, T(k)) << what << " level " << k;
                }
            }
            EXPECT_EQ(0.0, g->out.fs);
        }
}

}  // namespace
}  // namespace veskal
