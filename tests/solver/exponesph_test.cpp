#include "solver/exponesph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/example.h"
#include "solver/expone.h"
#include "support/scratch.h"

namespace veskal {
namespace {

constexpr double earth_radius = 6378.145;  // km

void spherical(test::Geometry& g, Io& io) {
    exponesph(g.h, g.ps, g.coftl, g.lmax, g.incp, g.incp1, g.contrl.nscan, g.chpmn, g.thkns, g.emm, g.depolt,
              g.consts, g.switches, g.es, g.eks, g.kmat, g.crefdir, io);
}

void flat(test::Geometry& g, Io& io) {
    expone(g.incp, g.incp1, g.contrl.nscan, g.thkns, g.emm, g.depolt, g.consts, g.switches, g.es, g.eks, g.kmat, io);
}

// Looking straight down (or up) the line of sight is the vertical: the
// weights, the whole-atmosphere transmission, the surface kernels and the
// kernel matrix are those of the flat out-going beam, bit for bit; the kernels
// do not depend on the view directions at all.
TEST(Exponesph, VerticalViewTakesTheFlatWeightsAndTheSameKernels) {
    for (bool ldown : {false, true}) {
        Io io;
        auto g = test::example_312(io, 0.93);
        g->switches.ldown = ldown;
        test::views(*g, {0.0, 40.0});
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
    auto g = test::example_312(io);
    const std::vector<double> angles{2.5, 5.0, 10.0, 20.0, 30.0};
    test::views(*g, angles);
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

// The debug table of the kernels and weights under jprint(3), titled for the
// spherical line of sight, with one block of attenuation factors per view.
TEST(Exponesph, DebugTableUnderItsSwitch) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    Io io(out, err);
    auto g = test::example_312(io);
    test::views(*g, {0.0, 45.0});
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
