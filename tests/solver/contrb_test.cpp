// Contribution functions on hand-made source functions: whatever the sources,
// the weights and the line-of-sight beam correction, each level's
// contribution times the ln-p span of its trapezoid cell is its share of the
// total intensity that evalit forms from the same sources, so the shares add
// up to 1.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "solver/contrb.h"
#include "solver/evalit.h"
#include "solver/flat_atmosphere.h"

namespace veskal {
namespace {

struct Case {
    const char* name;
    int ipol;
    int ipsudo;  // 2: the line-of-sight correction czsing enters
    bool ldown;
};

// Model grid of a surface at 0.8 atm, cut as the optical-depth builder cuts
// it: the surface level keeps the pressure of its uncut model level (0.80711
// atm), above the surface pressure. Hand-made source functions, weights and
// line-of-sight corrections, with nothing at the top level (p = 0), whose
// share of the intensity no ln-p cell can hold.
std::unique_ptr<veskal::Run> hand_made(const Case& c, History* z) {
    auto run = std::make_unique<veskal::Run>();
    test::Scene sc;
    sc.pnot = 0.8;
    sc.ipol = c.ipol;
    sc.rhon = 0.0295;
    sc.itmax = 0;  // closing copies the sweep in slot 1
    sc.ldown = c.ldown;
    sc.theta = {35.0};
    sc.scan = {0.0, 40.0, 70.0};
    sc.azm = {0.0, 60.0, 150.0};
    std::ostringstream out, err;
    Io io(out, err);
    test::prepare(*run, io, sc);
    veskal::Run& r = *run;
    const int n1 = r.incp1;
    r.thkns.plev(n1) = std::exp(double(-0.0034219f) * (202 - n1) * (1.0 + double(0.06705600f) * (202 - n1)));
    r.atmos.pnot = 0.8;
    r.in.ipsudo = c.ipsudo;
    r.switches.lcontrb = true;
    for (int j = 2; j <= n1; ++j) {
        const double x = 0.1 * j;
        z[0](1, j) = 0.6 + 0.3 * std::cos(x);
        z[1](1, j) = 0.05 * std::sin(3.0 * x);
        z[2](1, j) = -0.04 * std::cos(2.0 * x);
        z[3](1, j) = 0.5 + 0.2 * std::sin(x);
        z[4](1, j) = 0.4 + 0.1 * std::cos(0.5 * x);
        z[5](1, j) = 0.3 - 0.1 * std::sin(x);
        for (int im = 1; im <= 3; ++im) {
            r.eks.extmu(j, im) = 0.002 * (1.0 + 0.5 * std::sin(x * im));
            for (int k = 1; k <= 3; ++k) r.czsing.czsing(j, k, im) = 0.05 * std::sin(x * k + im);
        }
    }
    return run;
}

// The intensities of the first solar zenith angle from the sources in slot 1,
// and with them the contribution functions.
void evaluate(veskal::Run& r, History* z) {
    std::ostringstream out, err;
    Io io(out, err);
    EvalRecords rec = test::eval_records(r, io);
    evalit(z, 1, r.incp1, rec);
}

// p(j) of the cell centres, the surface at the surface pressure, and dp(j)
// the span of each trapezoid cell: half the interval between the neighbours.
double ln_p_span(const Run& r, int j) {
    const int n1 = r.incp1;
    auto p = [&](int i) { return i == n1 ? r.atmos.pnot : r.thkns.plev(i); };
    const double dp = j == n1 ? (p(n1) - p(n1 - 1)) / 2.0 : (p(j + 1) - p(j - 1)) / 2.0;
    return dp / p(j);
}

TEST(Contrb, SharesOfTheLevelsAddUpToTheTotalIntensity) {
    const Case cases[] = {
        {"pure Rayleigh, reflected", 0, 0, false},
        {"pure Rayleigh, transmitted", 0, 0, true},
        {"depolarised, line-of-sight beam, reflected", 1, 2, false},
        {"depolarised, line-of-sight beam, transmitted", 1, 2, true},
    };
    for (const Case& c : cases) {
        History z[6];
        auto run = hand_made(c, z);
        veskal::Run& r = *run;
        evaluate(r, z);
        for (int im = 1; im <= 3; ++im) {
            for (int k = 1; k <= 3; ++k) {
                EXPECT_EQ(0.0, r.ccontrb.ccontrb(1, im, k)) << c.name;  // dlogI/dlogp vanishes at p = 0
                double sum = 0.0;
                for (int j = 2; j <= r.incp1; ++j) sum += r.ccontrb.ccontrb(j, im, k) * ln_p_span(r, j);
                EXPECT_NEAR(1.0, sum, 1e-13) << c.name << " scan " << im << " azimuth " << k;
            }
        }
    }
}

// Sources that vanish everywhere, as below a sun far under the horizon: no
// intensity, and no contribution anywhere, rather than 0/0.
TEST(Contrb, NoIntensityContributesNothing) {
    History z[6];
    auto run = hand_made({"dark", 1, 2, false}, z);
    veskal::Run& r = *run;
    for (auto& h : z)
        for (int j = 1; j <= r.incp1; ++j) h(1, j) = 0.0;
    r.czsing = Czsing{};
    for (int j = 1; j <= nlev; ++j) r.ccontrb.ccontrb(j, 2, 3) = std::nan("");
    evaluate(r, z);
    for (int im = 1; im <= 3; ++im) {
        for (int k = 1; k <= 3; ++k) {
            ASSERT_EQ(0.0, r.out.totint(im, k));
            for (int j = 1; j <= r.incp1; ++j) EXPECT_EQ(0.0, r.ccontrb.ccontrb(j, im, k)) << j;
        }
    }
}

}  // namespace
}  // namespace veskal
