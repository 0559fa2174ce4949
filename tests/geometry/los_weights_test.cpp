#include "geometry/los_weights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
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
// by is located by search, and every weight stays finite. Inside the shells
// only its own weight and its neighbours' (whose trapezoid intervals reach
// it) change; a level put above the top shell takes far too little air above
// it, and the bounds on the layers' slant depths carry that down the line.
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
                if (level != 2 && std::abs(m - level) > 1) {
                    ASSERT_EQ(reference.extmu(m, k), g->eks.extmu(m, k)) << level << " " << m;
                }
            }
        }
    }
}

// A boundary-layer gas mixed uniformly below its top pressure puts a kink
// into the profile of ln total depth, which the profile spline crosses with
// swings: before, two shells above the top of a 94 DU layer took one depth
// and a model level took less absorption than its air, and below the top of
// an opaque layer the Rayleigh spline along the line swung to negative
// weights or to weights of 1e13. Over gases from a fraction of the air's
// depth to an opaque one, every layer of the model grid and every shell holds
// at least its air, the shells add up to the depths that label them, and the
// weights along every line of sight, looking down or up, are finite and not
// negative.
TEST(LosWeights, BoundaryLayerGasKeepsEveryLayerAtLeastItsAir) {
    const double sigma = 7e-19;  // cm^2
    const double loschmidt = 2.6867811e19;
    const std::vector<double> scans{30.0, 60.0, 80.0};
    struct Layer {
        double top;  // atm
        double du;   // Dobson units below the top
    };
    const Layer layers[] = {{0.9, 30.0}, {0.9, 94.0}, {0.9, 139.0}, {0.9, 172.0}, {0.8, 206.0},
                            {0.8, 1800.0}, {0.8, 5000.0}, {0.8, 50000.0}, {0.95, 2000.0}};
    for (const Layer& layer : layers) {
        const std::string what = "top " + std::to_string(layer.top) + " atm, " + std::to_string(layer.du) + " DU";
        Io io;
        auto g = std::make_unique<test::Geometry>();
        test::example_atmosphere(*g, io);
        Cgas2& gas = g->cgas2;
        gas.ngas = 2;
        gas.gasprftype(1) = 3;
        gas.lgasprfread = true;
        gas.gascoe(1, 1) = sigma;
        const double column = layer.du * 1e-3 * loschmidt;  // molecules/cm^2
        for (int i = 1; i <= nlev101; ++i) {
            const double p = g->atm_101.p_101(i);
            gas.colgas(i, 1) = p > layer.top ? column * (p - layer.top) / (1.0 - layer.top) : 0.0;
        }
        test::wavelength(*g, io, test::coefray_312, test::coefo3_312);
        const Thkns& th = g->thkns;

        for (int i = 2; i <= g->incp1; ++i)
            ASSERT_GE(th.tt(i) - th.tt(i - 1), (th.tts(i) - th.tts(i - 1)) * (1.0 - 1e-9)) << what << " model level " << i;
        double shells = g->chpmn.dxs(1);
        for (int k = 2; k <= g->lmax; ++k) {
            const double above = std::exp(g->chpmn.xs(k - 1)), here = std::exp(g->chpmn.xs(k));
            ASSERT_GE(here - above, g->ps(k) * (1.0 - 1e-9)) << what << " shell " << k;
            shells += g->chpmn.dxs(k);
            ASSERT_NEAR(here, shells, 1e-12 * here) << what << " shell " << k;
        }

        test::views(*g, scans);
        for (bool down : {false, true}) {
            g->switches.ldown = down;
            los(*g, io);
            for (int k = 1; k <= int(scans.size()); ++k) {
                for (int m = 1; m <= g->incp1; ++m) {
                    const double w = g->eks.extmu(m, k);
                    ASSERT_TRUE(std::isfinite(w) && w >= 0.0)
                        << what << (down ? ", up from the ground" : ", down from space") << ", scan "
                        << scans[std::size_t(k - 1)] << ", level " << m << ": " << w;
                }
            }
        }
    }
}

}  // namespace
}  // namespace veskal
