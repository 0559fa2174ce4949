// Whole runs with the default switches: the out-going beam along a spherical
// line of sight and the direct beam through a spherical atmosphere, on the
// example deck and database.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"
#include "support/unformatted.h"

namespace veskal {
namespace {

namespace fs = std::filesystem;

std::vector<double> doubles(const std::string& rec) { return test::values<double>(rec); }
std::vector<int> ints(const std::string& rec) { return test::values<int>(rec); }

// The example deck with its solar zenith and scan angles replaced by the
// given lines (count line, then the angles).
std::string example_deck(const std::string& theta_lines, const std::string& scan_lines) {
    std::vector<std::string> lines = test::file_lines(fs::path(VESKAL_EXAMPLES) / "PROF");
    std::string deck;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n == 2) deck += theta_lines + "\n";
        if (n == 4) deck += scan_lines + "\n";
        if (n >= 2 && n <= 5) continue;
        deck += lines[n] + "\n";
    }
    return deck;
}

// One run in a fresh directory: the deck, the example database and, when not
// empty, a keyword file. Returns the exit status; the directory stays the
// working directory of the scope's ScratchDir.
int run_in(const std::string& deck, const std::string& env, std::string* out = nullptr) {
    test::spit("PROF", deck);
    fs::copy_file(fs::path(VESKAL_EXAMPLES) / "coe.dat", "coe.dat");
    if (!env.empty()) test::spit("ENV", env);
    std::string o, e;
    const int status = test::run_program("", &o, &e);
    EXPECT_EQ("", e);
    if (out) *out = o;
    return status;
}

// The summary file's rows: wavelength, solar zenith angle, scan angle,
// azimuth, eil, eir, eitot, pol, albedo.
std::vector<std::vector<double>> summary_rows() {
    std::vector<std::vector<double>> rows;
    const std::vector<std::string> lines = test::file_lines("sumry.dat");
    for (std::size_t n = 1; n < lines.size(); ++n) {
        std::istringstream words(lines[n]);
        std::vector<double> v;
        double x;
        while (words >> x) v.push_back(x);
        rows.push_back(v);
    }
    return rows;
}

// The example run with the default switches (no keyword file) completes and
// writes every file its deck asks for: listing, summary, N-value file and
// both flux files, and no debug file; the flux file gives the direct beam of
// every wavelength and angle, the N-value file every intensity.
TEST(SphericalRun, ExampleWithTheDefaultSwitchesWritesEveryFile) {
    test::ScratchDir dir;
    fs::copy_file(fs::path(VESKAL_EXAMPLES) / "PROF", "PROF");
    std::string out;
    ASSERT_EQ(0, run_in(test::slurp("PROF"), "", &out));
    EXPECT_EQ(std::string::npos, out.find("not available"));
    for (const char* f : {"profil.dat", "sumry.dat", "zelnval.dat", "fluxout.asc", "fluxout.bin"})
        EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists("dev_nul"));

    const std::vector<std::string> recs = test::records(test::slurp("fluxout.bin"));
    ASSERT_EQ(10u, recs.size());
    const std::vector<int> counts = ints(recs[0]);
    ASSERT_EQ(2u, counts.size());
    const int nthet = counts[0], nwave = counts[1];
    EXPECT_EQ(4, nthet);
    EXPECT_GT(nwave, 0);
    const std::vector<double> thetas = doubles(recs[1]), f0 = doubles(recs[3]);
    const std::vector<double> tauray = doubles(recs[8]), tauabs = doubles(recs[9]);
    ASSERT_EQ(std::size_t(nthet * nwave), f0.size());
    for (int j = 0; j < nthet; ++j) {
        for (int i = 0; i < nwave; ++i) {
            // Shorter than the flat slant path, never longer
            const double flat = std::exp(-(tauray[std::size_t(i)] + tauabs[std::size_t(i)]) /
                                         std::cos(thetas[std::size_t(j)] * 0.017453292519444445));
            const double t = f0[std::size_t(j * nwave + i)];
            EXPECT_GE(t, flat * (1.0 - 1e-12)) << thetas[std::size_t(j)];
            EXPECT_LT(t, 1.0);
        }
    }

    const std::vector<std::string> nval = test::records(test::slurp("zelnval.dat"));
    ASSERT_EQ(9u, nval.size());
    EXPECT_EQ((std::vector<int>{3, 4, nwave}), ints(nval[0]));
    for (std::size_t r = 4; r <= 7; ++r) {
        const std::vector<double> v = doubles(nval[r]);
        ASSERT_EQ(std::size_t(3 * 4 * nwave), v.size());
        for (double x : v) EXPECT_TRUE(std::isfinite(x) && x > 0.0) << "record " << r;
    }
    EXPECT_EQ(std::size_t(1 + nwave * nthet * 3 * 3 * 3), test::file_lines("sumry.dat").size());
}

// At solar and view zenith angles below 30 degrees the spherical run and the
// flat run agree within a few tenths of a per cent (the curvature of the
// atmosphere changes slant paths by about tan^2 of the angle times H/R and
// the line of sight's zenith angle high up by tan^2 times z/R); at large
// angles they part.
TEST(SphericalRun, CloseToTheFlatRunBelowThirtyDegrees) {
    const std::string deck =
        example_deck("5          solar zenith angles (degrees)\n0.0 12.0 24.0 29.0 75.0",
                     "5          scan angles (degrees)\n0.0 12.0 24.0 29.0 60.0");
    std::vector<std::vector<double>> sph, flat;
    {
        test::ScratchDir dir;
        ASSERT_EQ(0, run_in(deck, ""));
        sph = summary_rows();
    }
    {
        test::ScratchDir dir;
        ASSERT_EQ(0, run_in(deck, "lsphout = F\nipsudo = 0\n"));
        flat = summary_rows();
    }
    ASSERT_EQ(flat.size(), sph.size());
    ASSERT_FALSE(sph.empty());
    double worst_small = 0.0, worst_large = 0.0;
    for (std::size_t n = 0; n < sph.size(); ++n) {
        ASSERT_EQ(9u, sph[n].size());
        for (int c : {0, 1, 2, 3, 8}) ASSERT_EQ(flat[n][std::size_t(c)], sph[n][std::size_t(c)]) << "row " << n;
        const double d = std::abs(sph[n][6] / flat[n][6] - 1.0);
        if (sph[n][1] < 30.0 && sph[n][2] < 30.0)
            worst_small = std::max(worst_small, d);
        else
            worst_large = std::max(worst_large, d);
    }
    EXPECT_LT(worst_small, 3e-3);
    EXPECT_GT(worst_large, worst_small);
}

// The sun below the horizon: the spherical run lights the upper atmosphere
// and brings no direct beam to the ground; the flat run refuses the angle.
TEST(SphericalRun, SunBelowTheHorizon) {
    const std::string deck =
        example_deck("2          solar zenith angles (degrees)\n30.0 95.0", "1          scan angles\n0.0");
    {
        test::ScratchDir dir;
        ASSERT_EQ(0, run_in(deck, ""));
        const std::vector<std::string> recs = test::records(test::slurp("fluxout.bin"));
        ASSERT_EQ(10u, recs.size());
        const int nwave = ints(recs[0])[1];
        const std::vector<double> f0 = doubles(recs[3]), gg = doubles(recs[4]);
        for (int i = 0; i < nwave; ++i) {
            EXPECT_GT(f0[std::size_t(i)], 0.0);
            EXPECT_EQ(0.0, f0[std::size_t(nwave + i)]);
            // Skylight from the lit upper atmosphere, far below the day's
            EXPECT_GE(gg[std::size_t(nwave + i)], 0.0);
            EXPECT_LT(gg[std::size_t(nwave + i)], 0.01 * gg[std::size_t(i)]);
        }
        const std::vector<std::string> nval = test::records(test::slurp("zelnval.dat"));
        for (double x : doubles(nval[4])) EXPECT_TRUE(std::isfinite(x) && x >= 0.0) << x;
    }
    {
        test::ScratchDir dir;
        std::string out;
        EXPECT_EQ(1, run_in(deck, "lsphout = F\nipsudo = 0\n", &out));
        EXPECT_NE(std::string::npos, out.find(" readin. THETA angle 2 is 95. degrees"));
        EXPECT_FALSE(fs::exists("profil.dat"));
    }
}

}  // namespace
}  // namespace veskal
