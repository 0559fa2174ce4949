#include "solver/evalit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "solver/flat_atmosphere.h"
#include "support/scratch.h"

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

// Without azimuths no line-of-sight sum of the correction is formed: the debug
// row of each scan angle shows the azimuth sums as 0, never those of an
// earlier scan angle or an earlier angle's azimuth, while the two sums that
// every azimuth shares are formed as always.
TEST(Evalit, NoAzimuthSumsSurviveFromAnEarlierEvaluation) {
    test::ScratchDir dir;
    auto run = std::make_unique<veskal::Run>();
    std::ostringstream out, err;
    Io io(out, err);
    test::Scene sc;
    sc.tau = 0.5;
    sc.itmax = 2;
    sc.theta = {50.0};
    sc.scan = {20.0, 65.0};
    sc.azm = {30.0};
    test::prepare(*run, io, sc);
    run->in.ipsudo = 2;
    for (int k = 1; k <= 2; ++k)
        for (int m = 1; m <= run->incp1; ++m) run->czsing.czsing(m, 1, k) = 0.01;
    test::solve_angle(*run, io, 1);
    run->contrl.nazim = 0;
    run->switches.jprint(1) = 1;
    io.open(33, "dev_nul");
    test::solve_angle(*run, io, 1);
    io.close(33);
    int rows = 0;
    for (const std::string& line : test::file_lines("dev_nul")) {
        std::istringstream words(line);
        int im = 0;
        double scan = 0.0;
        std::string s[6];
        if (!(words >> im >> scan >> s[0] >> s[1] >> s[2] >> s[3] >> s[4] >> s[5])) continue;
        if (im < 1 || im > 2 || scan != sc.scan[std::size_t(im - 1)]) continue;
        ++rows;
        for (int n : {0, 3, 4, 5}) EXPECT_EQ("0.000000D+00", s[n]) << line;
        for (int n : {1, 2}) EXPECT_NE("0.000000D+00", s[n]) << line;
    }
    EXPECT_EQ(2, rows);
}

// A result that is not a number stops the run (status 1) with a message
// naming it, the wavelength and the solar zenith angle, before the summary row
// of the angle is written; one of the surface problem before the listing
// line. The numbers are poisoned where a broken input would leave them: the
// direct beam and the kernel matrix.
TEST(Evalit, ResultThatIsNotANumberStopsBeforeItIsWritten) {
    test::ScratchDir dir;
    test::Scene sc;
    sc.alb = {0.0, 0.3};
    sc.scan = {0.0, 40.0};
    {
        auto run = std::make_unique<veskal::Run>();
        std::ostringstream out, err;
        Io io(out, err);
        test::prepare(*run, io, sc);
        run->atmos.wavlen = 3001.0;
        run->switches.jprint(9) = 1;
        io.open(9, "sumry.dat");
        frstz2(run->trbeam, run->contrl.theta(1), run->out.fs, run->incp1, run->thkns, run->consts);
        run->trbeam(run->incp1 / 2) = std::nan("");
        EvalRecords er = test::eval_records(*run, io);
        try {
            itrate(run->trbeam, run->incp1, run->in.itmax, 1, run->kmat, er);
            FAIL() << "no stop";
        } catch (const RunStop& s) {
            EXPECT_EQ(1, s.status);
        }
        EXPECT_EQ(" The intensity ei0 of scan angle 1 and azimuth 1 at 3001. Angstrom and solar zenith angle 30. "
                  "degrees is NaN and is not written: the run stops.\n",
                  out.str());
        EXPECT_EQ("", test::slurp("sumry.dat"));
    }
    {
        auto run = std::make_unique<veskal::Run>();
        std::ostringstream out, err;
        Io io(out, err);
        test::prepare(*run, io, sc);
        run->atmos.wavlen = 3002.0;
        io.open(23, "profil.dat");
        run->kmat.ksweep(1, 1, 5, 1) = std::numeric_limits<double>::infinity();
        ReflexRecords rr = test::reflex_records(*run, io);
        try {
            reflex(run->in.itmax, run->kmat, run->incp1, rr);
            FAIL() << "no stop";
        } catch (const RunStop& s) {
            EXPECT_EQ(1, s.status);
        }
        EXPECT_EQ(" The reflectance for light from below (sb) at 3002. Angstrom is +Inf and is not written: the "
                  "run stops.\n",
                  out.str());
        EXPECT_EQ("", test::slurp("profil.dat"));
    }
}

}  // namespace
}  // namespace veskal
