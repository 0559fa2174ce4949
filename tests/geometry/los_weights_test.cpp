#include "geometry/los_weights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/example.h"
#include "geometry/ray_column.h"

namespace veskal {
namespace {

constexpr double earth_radius = 6378.145;  // km

void los(test::Geometry& g, Io& io) {
    los_weights(g.h, g.ps, g.coftl, g.lmax, g.incp, g.incp1, g.contrl.nscan, g.chpmn, g.thkns, g.emm, g.consts,
                g.switches, g.eks, g.crefdir, io);
}

// An isothermal atmosphere of scale height 7 km: the transmission of the
// whole line of sight is that of a direct quadrature along it, and looking
// up from the ground each level's weight changes from looking down by the
// ratio of its transmission to the ground to its transmission to the top,
// both by quadrature along the line. The shells resolve the atmosphere in
// sixths of a kilometre: their error grows with the slant of the line.
TEST(LosWeights, TransmissionsAlongTheLineMatchAnIsothermalAtmosphere) {
    const double H = 7.0, coefray = 0.25, mix = 0.05;
    const double tau0 = coefray + mix;
    const std::vector<double> angles{30.0, 60.0, 75.0, 85.0, 89.0};
    const double tol[] = {1e-6, 1e-6, 5e-6, 3e-5, 3e-4};
    Io io;
    auto g = std::make_unique<test::Geometry>();
    test::isothermal_atmosphere(*g, H, mix);
    test::wavelength(*g, io, coefray, 1.0);
    test::views(*g, angles);
    los(*g, io);
    const Eks up = g->eks;
    const Crefdir up_refdir = g->crefdir;
    g->switches.ldown = true;
    los(*g, io);
    for (int k = 1; k <= int(angles.size()); ++k) {
        const double theta = angles[std::size_t(k - 1)];
        const double whole = test::ray_depth(earth_radius, H, tau0, 0.0, theta);
        EXPECT_NEAR(whole, -std::log(up_refdir.refdir(k)), tol[k - 1] * whole) << theta;
        EXPECT_EQ(0.0, g->crefdir.refdir(k));
        for (int m = 10; m <= g->incp1; m += 20) {
            const double z = -H * std::log(g->thkns.plev(m));
            const double to_top = test::ray_depth(earth_radius, H, tau0, z, test::zenith_angle_at(earth_radius, z, theta));
            const double to_ground = whole - to_top;
            const double expect = to_top - to_ground;  // ln(T_down/T_up)
            const double got = std::log(g->eks.extmu(m, k) / up.extmu(m, k));
            EXPECT_NEAR(expect, got, tol[k - 1] * whole) << theta << " level " << m << " at " << z << " km";
        }
    }
}

// With a vanishing optical depth the weights are the quadrature weights along
// the line in slant Rayleigh depth, and their sum is the slant Rayleigh
// column from the ground to space: for an isothermal atmosphere that of a
// direct quadrature along the line.
TEST(LosWeights, WeightsAddUpToTheSlantRayleighColumn) {
    const double H = 7.0, coefray = 1e-9;
    Io io;
    auto g = std::make_unique<test::Geometry>();
    test::isothermal_atmosphere(*g, H, 0.0);
    test::wavelength(*g, io, coefray, 0.0);
    const std::vector<double> angles{20.0, 60.0, 80.0};
    test::views(*g, angles);
    los(*g, io);
    for (int k = 1; k <= int(angles.size()); ++k) {
        double sum = 0.0;
        for (int m = 1; m <= g->incp1; ++m) sum += g->eks.extmu(m, k) / g->emm.emu(k);
        const double expect = test::ray_depth(earth_radius, H, coefray, 0.0, angles[std::size_t(k - 1)]);
        EXPECT_NEAR(expect, sum, 1e-4 * expect) << angles[std::size_t(k - 1)];
    }
}

// A model level that a one-way walk down the spherical intervals would pass
// by is located by search: only its own weight and its neighbours' (whose
// trapezoid intervals reach it) change, every weight stays finite.
TEST(LosWeights, ModelLevelsOffTheDownwardWalkAreLocated) {
    Io io;
    auto g = test::example_312(io);
    test::views(*g, {45.0, 70.0});
    los(*g, io);
    const Eks reference = g->eks;
    const Thkns grid = g->thkns;
    for (int level : {2, 30}) {
        g->thkns = grid;
        g->thkns.ttl(level) = level == 2 ? g->chpmn.xs(1) - 1.0 : grid.ttl(level - 3);
        for (int m = 1; m <= nlev; ++m)
            for (int k = 1; k <= 2; ++k) g->eks.extmu(m, k) = std::numeric_limits<double>::quiet_NaN();
        los(*g, io);
        for (int k = 1; k <= 2; ++k) {
            for (int m = 1; m <= g->incp1; ++m) {
                ASSERT_TRUE(std::isfinite(g->eks.extmu(m, k))) << level << " " << m;
                if (std::abs(m - level) > 1) {
                    ASSERT_EQ(reference.extmu(m, k), g->eks.extmu(m, k)) << level << " " << m;
                }
            }
        }
    }
}

}  // namespace
}  // namespace veskal
