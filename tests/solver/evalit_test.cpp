#include "solver/evalit.h"

#include <gtest/gtest.h>

#include <memory>

#include "solver/flat_atmosphere.h"

namespace veskal {
namespace {

// With the direct beam corrected along each line of sight (ipsudo 2) the
// correction of azimuth l adds to the diagonal sources and both harmonics of
// that azimuth only: a correction of 0 changes nothing, and a constant c at
// azimuth 1 raises its harmonic integrals by f c times the sum of the weights.
TEST(Evalit, LineOfSightCorrectionEntersItsOwnAzimuth) {
    auto plain = std::make_unique<veskal::Run>();
    auto corrected = std::make_unique<veskal::Run>();
    Io io;
    test::Scene sc;
    sc.tau = 0.5;
    sc.itmax = 4;
    sc.ipol = 1;
    sc.rhon = 0.03;
    sc.theta = {50.0};
    sc.scan = {20.0, 65.0};
    sc.azm = {30.0, 120.0};
    test::prepare(*plain, io, sc);
    test::prepare(*corrected, io, sc);
    corrected->in.ipsudo = 2;
    test::solve_angle(*plain, io, 1);
    test::solve_angle(*corrected, io, 1);
    for (int k = 1; k <= 2; ++k)
        for (int l = 1; l <= 2; ++l) EXPECT_EQ(plain->out.totint(k, l), corrected->out.totint(k, l));

    const double c = 0.01;
    for (int k = 1; k <= 2; ++k)
        for (int m = 1; m <= corrected->incp1; ++m) corrected->czsing.czsing(m, 1, k) = c;
    test::solve_angle(*corrected, io, 1);
    for (int k = 1; k <= 2; ++k) {
        double w = 0.0;
        for (int m = 1; m <= corrected->incp1; ++m) w += corrected->eks.extmu(m, k);
        const double f = corrected->depolt.q2;
        EXPECT_EQ(plain->out.totint(k, 2), corrected->out.totint(k, 2));
        EXPECT_NEAR(plain->czfunc.ej1top(k, 1) + f * c * w, corrected->czfunc.ej1top(k, 1), 1e-14);
        EXPECT_NEAR(plain->czfunc.ej2top(k, 1) + f * c * w, corrected->czfunc.ej2top(k, 1), 1e-14);
        EXPECT_GT(corrected->out.ei0(k, 1), plain->out.ei0(k, 1));
        EXPECT_EQ(plain->out.ei0(k, 2), corrected->out.ei0(k, 2));
    }
}

}  // namespace
}  // namespace veskal
