#include "solver/exponesph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/example.h"
#include "geometry/ray_column.h"
#include "solver/expone.h"
#include "support/scratch.h"

namespace veskal {
namespace {

constexpr double earth_radius = 6378.145;  // km

// Angle tables of the view directions (degrees) on a geometry whose
// wavelength is set.
void views(test::Geometry& g, const std::vector<double>& scan, int ipol = 1) {
    g.depolt.ipol = ipol;
    g.depolt.rhon = 0.0295;
    iniclz1(g.depolt);
    Contrl& c = g.contrl;
    c.nscan = int(scan.size());
    c.nthet = 1;
    c.nazim = 1;
    c.theta(1) = 30.0;
    c.azmth(1) = 0.0;
    for (int k = 1; k <= c.nscan; ++k) c.scan(k) = scan[std::size_t(k - 1)];
    emmat(c.nscan, c.nthet, c.nazim, c.theta, c.scan, c.azmth, g.depolt, g.consts, g.emm);
}

void spherical(test::Geometry& g, Io& io) {
    exponesph(g.h, g.ps, g.coftl, g.lmax, g.incp, g.incp1, g.contrl.nscan, g.chpmn, g.thkns, g.emm, g.depolt,
              g.consts, g.switches, g.es, g.eks, g.kmat, g.crefdir, io);
}

void flat(test::Geometry& g, Io& io) {
    expone(g.incp, g.incp1, g.contrl.nscan, g.thkns, g.emm, g.depolt, g.consts, g.switches, g.es, g.eks, g.kmat, io);
}

std::unique_ptr<test::Geometry> example(Io& io, double pnot = 1.0) {
    auto g = std::make_unique<test::Geometry>();
    test::example_atmosphere(*g, io, 2, pnot);
    test::wavelength(*g, io, test::coefray_312, test::coefo3_312);
    return g;
}

// Looking straight down (or up) the line of sight is the vertical: the
// weights, the whole-atmosphere transmission, the surface kernels and the
// kernel matrix are those of the flat out-going beam, bit for bit; the kernels
// do not depend on the view directions at all.
TEST(Exponesph, VerticalViewTakesTheFlatWeightsAndTheSameKernels) {
    for (bool ldown : {false, true}) {
        Io io;
        auto g = example(io, 0.93);
        g->switches.ldown = ldown;
        views(*g, {0.0, 40.0});
        flat(*g, io);
        const Eks flat_eks = g->eks;
        auto flat_kmat = std::make_unique<Kmat>(g->kmat);
        g->eks = Eks{};
        g->kmat = Kmat{};
        spherical(*g, io);
        for (int m = 1; m <= g->incp1; ++m) {
            ASSERT_EQ(flat_eks.extmu(m, 1), g->eks.extmu(m, 1)) << "ldown " << ldown << " level " << m;
            ASSERT_EQ(flat_eks.ek4(m), g->eks.ek4(m)) << m;
            ASSERT_EQ(flat_eks.ek5(m), g->eks.ek5(m)) << m;
            ASSERT_EQ(flat_eks.ek6(m), g->eks.ek6(m)) << m;
            ASSERT_EQ(flat_eks.ek7(m), g->eks.ek7(m)) << m;
        }
        for (int m = 1; m <= nlev; ++m)
            for (int c = 1; c <= ncomp; ++c)
                for (int j = 1; j <= nlev; ++j) ASSERT_EQ(flat_kmat->kmat(j, c, m), g->kmat.kmat(j, c, m));
        EXPECT_EQ(ldown ? 0.0 : std::exp(-g->thkns.tt(g->incp1)), g->crefdir.refdir(1)) << ldown;
        if (ldown) {
            EXPECT_EQ(0.0, g->crefdir.refdir(2));
        }
    }
}

// At small view angles the weights along the spherical line of sight approach
// the flat ones, dtsp exp(-tt/mu), the relative difference shrinking like
// tan^2 of the angle: at altitude z the line's zenith angle is smaller than
// at the ground by about tan(theta) z/R, so the slant factor of a level at
// most 81 km up is smaller by about tan^2(theta) 81 km/R. The spherical path is
// the shorter, so the whole-atmosphere transmission is at least the flat
// exp(-ttsfc/mu).
TEST(Exponesph, SlantWeightsApproachTheFlatOnesAtSmallViewAngles) {
    Io io;
    auto g = example(io);
    const std::vector<double> angles{2.5, 5.0, 10.0, 20.0, 30.0};
    views(*g, angles);
    flat(*g, io);
    const Eks flat_eks = g->eks;
    spherical(*g, io);
    std::vector<double> worst;
    for (int k = 1; k <= int(angles.size()); ++k) {
        double d = 0.0;
        for (int m = 1; m <= g->incp1; ++m)
            d = std::max(d, std::abs(g->eks.extmu(m, k) / flat_eks.extmu(m, k) - 1.0));
        worst.push_back(d);
        const double flat_refdir = std::exp(-g->atmos.ttsfc / g->emm.emu(k));
        EXPECT_GE(g->crefdir.refdir(k), flat_refdir) << angles[std::size_t(k - 1)];
        EXPECT_NEAR(flat_refdir, g->crefdir.refdir(k), worst.back() * flat_refdir) << angles[std::size_t(k - 1)];
    }
    for (std::size_t n = 1; n < angles.size(); ++n) {
        const double t0 = std::tan(angles[n - 1] * g->consts.dtr), t1 = std::tan(angles[n] * g->consts.dtr);
        EXPECT_NEAR(t0 * t0 / (t1 * t1), worst[n - 1] / worst[n], 0.15 * t0 * t0 / (t1 * t1)) << angles[n];
    }
    for (std::size_t n = 0; n < angles.size(); ++n) {
        const double t = std::tan(angles[n] * g->consts.dtr);
        EXPECT_LT(worst[n], 1.5 * t * t * 81.0 / earth_radius) << angles[n];
    }
}

// An isothermal atmosphere of scale height 7 km: the transmission of the
// whole line of sight is that of a direct quadrature along it, and looking
// up from the ground each level's weight changes from looking down by the
// ratio of its transmission to the ground to its transmission to the top,
// both by quadrature along the line. The shells resolve the atmosphere in
// sixths of a kilometre: their error grows with the slant of the line.
TEST(Exponesph, TransmissionsAlongTheLineMatchAnIsothermalAtmosphere) {
    const double H = 7.0, coefray = 0.25, mix = 0.05;
    const double tau0 = coefray + mix;
    const std::vector<double> angles{30.0, 60.0, 75.0, 85.0, 89.0};
    const double tol[] = {1e-6, 1e-6, 5e-6, 3e-5, 3e-4};
    Io io;
    auto g = std::make_unique<test::Geometry>();
    test::isothermal_atmosphere(*g, H, mix);
    test::wavelength(*g, io, coefray, 1.0);
    views(*g, angles);
    spherical(*g, io);
    const Eks up = g->eks;
    const Crefdir up_refdir = g->crefdir;
    g->switches.ldown = true;
    spherical(*g, io);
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
TEST(Exponesph, WeightsAddUpToTheSlantRayleighColumn) {
    const double H = 7.0, coefray = 1e-9;
    Io io;
    auto g = std::make_unique<test::Geometry>();
    test::isothermal_atmosphere(*g, H, 0.0);
    test::wavelength(*g, io, coefray, 0.0);
    const std::vector<double> angles{20.0, 60.0, 80.0};
    views(*g, angles);
    spherical(*g, io);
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
TEST(Exponesph, ModelLevelsOffTheDownwardWalkAreLocated) {
    Io io;
    auto g = example(io);
    views(*g, {45.0, 70.0});
    spherical(*g, io);
    const Eks reference = g->eks;
    const Thkns grid = g->thkns;
    for (int level : {2, 30}) {
        g->thkns = grid;
        g->thkns.ttl(level) = level == 2 ? g->chpmn.xs(1) - 1.0 : grid.ttl(level - 3);
        for (int m = 1; m <= nlev; ++m)
            for (int k = 1; k <= 2; ++k) g->eks.extmu(m, k) = std::numeric_limits<double>::quiet_NaN();
        spherical(*g, io);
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

// The debug table of the kernels and weights under jprint(3), titled for the
// spherical line of sight, with one block of attenuation factors per view.
TEST(Exponesph, DebugTableUnderItsSwitch) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    Io io(out, err);
    auto g = example(io);
    views(*g, {0.0, 45.0});
    io.open(33, "dev_nul");
    spherical(*g, io);
    g->switches.jprint(3) = 1;
    spherical(*g, io);
    io.close(33);
    const auto lines = test::file_lines("dev_nul");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("1" + std::string(48, ' ') + "debug print out for exponesph", lines[0]);
    int blocks = 0;
    for (const auto& l : lines) blocks += l.rfind(" theta=", 0) == 0;
    EXPECT_EQ(2, blocks);
}

}  // namespace
}  // namespace veskal
