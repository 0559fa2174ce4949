// Whole runs with the default switches: the out-going beam along a spherical
// line of sight and the direct beam through a spherical atmosphere, on the
// example deck and database; and with the direct beam taken along each line
// of sight (ipsudo 2).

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
// given lines (count line, then the angles), and its wavelength range when
// one is given.
std::string example_deck(const std::string& theta_lines, const std::string& scan_lines,
                         const std::string& range = "") {
    std::vector<std::string> lines = test::file_lines(fs::path(VESKAL_EXAMPLES) / "PROF");
    std::string deck;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n == 2) deck += theta_lines + "\n";
        if (n == 4) deck += scan_lines + "\n";
        if (n >= 2 && n <= 5) continue;
        deck += (n == 10 && !range.empty() ? range : lines[n]) + "\n";
    }
    return deck;
}

// The range holding only 3400.31 Angstrom of the example database, a
// wavelength that ozone hardly absorbs (Rayleigh depth 0.71), and only
// 3120.0, one that it absorbs strongly
const std::string weak_range = "3400.0 3400.5";
const std::string strong_range = "3119.8 3120.2";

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

// The example run with the refracted direct beam (irefrac 1) completes. With
// the sun at 30 degrees its intensities agree with those of straight rays
// within 1e-3; near the horizon (75 degrees) refraction shortens the path and
// more of the direct beam reaches the ground; below the horizon (95) none
// does. Standard output holds the search for the apparent sun of the second
// spherical level once per solar zenith angle and wavelength.
TEST(SphericalRun, RefractedBeam) {
    const std::string deck = example_deck("3          solar zenith angles (degrees)\n30.0 75.0 95.0",
                                          "3          scan angles (degrees)\n0.0 30.0 60.0");
    std::vector<std::vector<double>> bent, straight;
    std::vector<double> f0_bent, f0_straight;
    int nwave = 0;
    {
        test::ScratchDir dir;
        std::string out;
        ASSERT_EQ(0, run_in(deck, "irefrac = 1\n", &out));
        bent = summary_rows();
        const std::vector<std::string> recs = test::records(test::slurp("fluxout.bin"));
        ASSERT_EQ(10u, recs.size());
        nwave = ints(recs[0])[1];
        f0_bent = doubles(recs[3]);
        int searches = 0;
        for (const auto& line : test::split_lines(out)) searches += line.rfind("refracray. the apparent sza is", 0) == 0;
        EXPECT_EQ(3 * nwave, searches);
    }
    {
        test::ScratchDir dir;
        ASSERT_EQ(0, run_in(deck, ""));
        straight = summary_rows();
        f0_straight = doubles(test::records(test::slurp("fluxout.bin"))[3]);
    }
    ASSERT_EQ(straight.size(), bent.size());
    ASSERT_GT(nwave, 0);
    for (std::size_t n = 0; n < bent.size(); ++n) {
        if (bent[n][1] != 30.0) continue;
        EXPECT_NEAR(straight[n][6], bent[n][6], 1e-3 * straight[n][6]) << "row " << n;
    }
    for (int i = 0; i < nwave; ++i) {
        EXPECT_GT(f0_bent[std::size_t(nwave + i)], f0_straight[std::size_t(nwave + i)]);
        EXPECT_EQ(0.0, f0_bent[std::size_t(2 * nwave + i)]);
    }
}

// A result array of the N-value file of a run with every azimuth (lphiindep
// off), as written: azimuth outermost, then scan angle, solar zenith angle
// and wavelength; at(l, k, j, i) counts each from 0.
struct NvalArray {
    int nscan = 0, nthet = 0, nwave = 0;
    std::vector<double> v;
    double at(int l, int k, int j, int i) const {
        return v[std::size_t(((l * nscan + k) * nthet + j) * nwave + i)];
    }
};

// i0_out, z1_out, z2_out and t_out, with every azimuth or (lphiindep) one
std::vector<NvalArray> nval_arrays() {
    const std::vector<std::string> recs = test::records(test::slurp("zelnval.dat"));
    EXPECT_TRUE(recs.size() == 9u || recs.size() == 10u) << recs.size();
    if (recs.size() < 9u) return {};
    std::vector<int> n = ints(recs[0]);  // nscan, nazim, nthet, nwave; nazim left out with lphiindep
    if (n.size() == 3u) n.insert(n.begin() + 1, 1);
    std::vector<NvalArray> arrays;
    for (std::size_t r = recs.size() - 5; r <= recs.size() - 2; ++r) {
        arrays.push_back({n[0], n[2], n[3], doubles(recs[r])});
        EXPECT_EQ(std::size_t(n[0] * n[1] * n[2] * n[3]), arrays.back().v.size());
    }
    return arrays;
}

// The rows of the flux text file below its heading: f0, f0atten, gg, sb,
// ggp and sbp (the wavelength and the angle, which may run together, left
// out)
std::vector<std::vector<double>> flux_rows() {
    std::vector<std::vector<double>> rows;
    bool body = false;
    for (const std::string& line : test::file_lines("fluxout.asc")) {
        if (!body) {
            body = line.rfind("*****", 0) == 0;
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string x;
        while (words >> x) w.push_back(x);
        EXPECT_GE(w.size(), 7u) << line;
        if (w.size() < 7u) continue;
        std::vector<double> v;
        for (std::size_t k = w.size() - 6; k < w.size(); ++k) v.push_back(std::stod(w[k]));
        rows.push_back(v);
    }
    return rows;
}

// The example run with the direct beam along each line of sight completes.
// Looking straight down, the line of sight is the vertical over the ground
// point: its summary rows, intensities, harmonic integrals and t_out (with the
// ground flux of that line) are those of the beam over the ground point to
// the last bit, at every azimuth; slanted lines see the sun at other angles,
// and their azimuths part.
TEST(SphericalRun, LineOfSightBeamKeepsTheNadirView) {
    const std::string deck = test::slurp(fs::path(VESKAL_EXAMPLES) / "PROF");
    std::vector<std::string> column_rows, los_rows;
    std::vector<NvalArray> column, los;
    {
        test::ScratchDir dir;
        ASSERT_EQ(0, run_in(deck, "ipsudo = 1\nlphiindep = F\n"));
        column_rows = test::file_lines("sumry.dat");
        column = nval_arrays();
    }
    {
        test::ScratchDir dir;
        std::string out;
        ASSERT_EQ(0, run_in(deck, "ipsudo = 2\n", &out));
        EXPECT_EQ(std::string::npos, out.find("not available"));
        los_rows = test::file_lines("sumry.dat");
        los = nval_arrays();
    }
    ASSERT_EQ(column_rows.size(), los_rows.size());
    int nadir = 0, slanted_differ = 0;
    for (std::size_t n = 1; n < los_rows.size(); ++n) {
        std::istringstream words(los_rows[n]);
        double wavelength, sza, scan;
        words >> wavelength >> sza >> scan;
        if (scan == 0.0) {
            EXPECT_EQ(column_rows[n], los_rows[n]);
            ++nadir;
        } else {
            slanted_differ += column_rows[n] != los_rows[n];
        }
    }
    EXPECT_GT(nadir, 0);
    EXPECT_GT(slanted_differ, 0);

    ASSERT_EQ(4u, los.size());
    ASSERT_EQ(4u, column.size());
    for (std::size_t a = 0; a < 4; ++a) {
        ASSERT_EQ(column[a].v.size(), los[a].v.size());
        for (int l = 0; l < 3; ++l)
            for (int j = 0; j < los[a].nthet; ++j)
                for (int i = 0; i < los[a].nwave; ++i)
                    ASSERT_EQ(column[a].at(l, 0, j, i), los[a].at(l, 0, j, i))
                        << "array " << a << " azimuth " << l << " sza " << j << " wavelength " << i;
    }
    // Scan angle 60 at a solar zenith angle of 75: the three azimuths differ
    const double i0 = los[0].at(0, 2, 3, 0), i90 = los[0].at(1, 2, 3, 0), i180 = los[0].at(2, 2, 3, 0);
    EXPECT_NE(i0, i90);
    EXPECT_NE(i0, i180);
    EXPECT_NE(column[0].at(0, 2, 3, 0), i0);
}

// The direct beam along each line of sight as the sun sets at the ground
// point and below: the intensity falls smoothly, with no jump where the sun
// crosses the horizon. Each half-degree step in ln I differs from the one
// before by less than a quarter of itself.
TEST(SphericalRun, LineOfSightIntensityPassesSmoothlyThroughSunset) {
    const std::string deck =
        example_deck("9          solar zenith angles (degrees)\n88.0 88.5 89.0 89.5 90.0 90.5 91.0 91.5 92.0",
                     "2          scan angles (degrees)\n0.0 60.0");
    test::ScratchDir dir;
    ASSERT_EQ(0, run_in(deck, "ipsudo = 2\n"));
    const std::vector<NvalArray> arrays = nval_arrays();
    ASSERT_EQ(4u, arrays.size());
    const NvalArray& i0 = arrays[0];
    ASSERT_EQ(9, i0.nthet);
    for (int l = 0; l < 3; ++l)
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < i0.nwave; ++i) {
                std::vector<double> step;
                for (int j = 0; j + 1 < i0.nthet; ++j) {
                    ASSERT_GT(i0.at(l, k, j + 1, i), 0.0);
                    step.push_back(std::log(i0.at(l, k, j + 1, i) / i0.at(l, k, j, i)));
                }
                ASSERT_EQ(8u, step.size());
                for (std::size_t j = 0; j + 1 < step.size(); ++j) {
                    EXPECT_LT(step[j + 1], 0.0);
                    EXPECT_LT(std::abs(step[j + 1] - step[j]), 0.25 * std::abs(step[j]))
                        << "azimuth " << l << " scan " << k << " wavelength " << i << " from sza " << 88.5 + 0.5 * j;
                }
            }
}

// The sun beyond the shadow of the top shell (81 km enters it at 99.09
// degrees, the refracted beam about a degree later) lights nothing: every
// intensity, harmonic integral and t_out of the summary and N-value files and
// every flux of the flux file is 0, with the beam over the ground point, along
// each line of sight (whose slanted lines cross the top shell up to 1.2
// degrees of arc toward the sun), refracted, and with a flat line of sight.
TEST(SphericalRun, SunBeyondTheTopShellsShadowLeavesEveryResultDark) {
    const std::string deck = example_deck("3          solar zenith angles (degrees)\n101.0 120.0 179.0",
                                          "3          scan angles (degrees)\n0.0 30.0 60.0", weak_range);
    for (const char* env : {"", "ipsudo = 2\n", "irefrac = 1\n", "lsphout = F\n"}) {
        test::ScratchDir dir;
        ASSERT_EQ(0, run_in(deck, env)) << env;
        const std::vector<std::vector<double>> rows = summary_rows();
        ASSERT_EQ(std::size_t(3 * 3 * 3 * 3), rows.size()) << env;
        for (const auto& row : rows) {
            ASSERT_EQ(9u, row.size());
            for (int c : {4, 5, 6}) EXPECT_EQ(0.0, row[std::size_t(c)]) << env << " at " << row[1];
        }
        const std::vector<NvalArray> arrays = nval_arrays();
        ASSERT_EQ(4u, arrays.size());
        for (std::size_t a = 0; a < arrays.size(); ++a)
            for (double x : arrays[a].v) ASSERT_EQ(0.0, x) << env << " array " << a;
        const std::vector<std::vector<double>> flux = flux_rows();
        ASSERT_EQ(3u, flux.size()) << env;
        for (const auto& f : flux)
            for (int c : {1, 2, 4}) EXPECT_EQ(0.0, f[std::size_t(c)]) << env << " column " << c;
    }
}

// At a weakly absorbed wavelength the nadir intensity falls with every step
// from sunset on (half a degree where the column's upper part passes into the
// night), and once the whole column is in the night it is 0 and stays 0;
// with the beam over the ground point that happens as the top shell enters
// the Earth's shadow (99.09 degrees), with refraction somewhat later, but
// within two degrees of it.
TEST(SphericalRun, NadirIntensityFallsAfterSunsetUntilItIsZero) {
    const std::vector<std::string> parts = {"90.0 91.0 92.0 93.0 94.0 95.0 96.0 96.5 97.0",
                                            "97.5 98.0 98.5 99.0 99.5 100.0 100.5 101.0 101.5"};
    for (const char* env : {"", "irefrac = 1\n"}) {
        std::vector<double> sza, i0;
        for (const std::string& angles : parts) {
            test::ScratchDir dir;
            const std::string deck =
                example_deck("9          solar zenith angles (degrees)\n" + angles, "1          scan angles\n0.0",
                             weak_range);
            ASSERT_EQ(0, run_in(deck, env)) << env;
            const std::vector<std::string> recs = test::records(test::slurp("zelnval.dat"));
            ASSERT_EQ(9u, recs.size());
            for (double x : doubles(recs[2])) sza.push_back(x);
            for (double x : doubles(recs[4])) i0.push_back(x);
        }
        ASSERT_EQ(18u, i0.size());
        std::size_t dark = 0;
        while (dark < i0.size() && i0[dark] > 0.0) ++dark;
        ASSERT_LT(dark, i0.size()) << env << " no zero up to 101.5 degrees";
        EXPECT_GT(sza[dark], 99.09) << env;
        EXPECT_LE(sza[dark], 101.0) << env;
        for (std::size_t j = 1; j < dark; ++j) EXPECT_LT(i0[j], i0[j - 1]) << env << " at " << sza[j];
        for (std::size_t j = dark; j < i0.size(); ++j) EXPECT_EQ(0.0, i0[j]) << env << " at " << sza[j];
    }
}

// A negative solar zenith angle is the sun at the same height on the other
// side of the vertical: -x gives every result of x, to the last printed digit
// and the last bit, with the sun high, near the horizon, on it, below it and
// in the night, over the ground point, along each line of sight and
// refracted. Only the printed angle differs.
TEST(SphericalRun, NegativeSolarZenithAngleGivesTheResultsOfItsMagnitude) {
    const std::vector<double> angles = {30.0, -30.0, 89.5, -89.5, 90.0, -90.0, 95.0, -95.0, 120.0, -120.0};
    const std::string deck = example_deck(
        "10         solar zenith angles (degrees)\n30.0 -30.0 89.5 -89.5 90.0 -90.0 95.0 -95.0 120.0 -120.0",
        "3          scan angles (degrees)\n0.0 30.0 60.0", strong_range);
    for (const char* env : {"", "ipsudo = 2\n", "irefrac = 1\n"}) {
        test::ScratchDir dir;
        ASSERT_EQ(0, run_in(deck, env)) << env;

        // Summary rows, as printed, but for the angle (columns 9 to 15)
        std::vector<std::vector<std::string>> rows(angles.size());
        const std::vector<std::string> lines = test::file_lines("sumry.dat");
        for (std::size_t n = 1; n < lines.size(); ++n) {
            const double sza = std::stod(lines[n].substr(8, 7));
            for (std::size_t j = 0; j < angles.size(); ++j)
                if (sza == angles[j]) rows[j].push_back(lines[n].substr(0, 8) + lines[n].substr(15));
        }
        for (std::size_t j = 0; j < angles.size(); j += 2) {
            ASSERT_FALSE(rows[j].empty()) << env << angles[j];
            EXPECT_EQ(rows[j], rows[j + 1]) << env << angles[j];
        }

        // Every element of the N-value file's arrays, and the flux files
        const std::vector<NvalArray> arrays = nval_arrays();
        ASSERT_EQ(4u, arrays.size());
        for (std::size_t a = 0; a < arrays.size(); ++a) {
            const NvalArray& v = arrays[a];
            ASSERT_EQ(int(angles.size()), v.nthet);
            const int nazout = int(v.v.size()) / (v.nscan * v.nthet * v.nwave);
            for (int j = 0; j < v.nthet; j += 2)
                for (int l = 0; l < nazout; ++l)
                    for (int k = 0; k < v.nscan; ++k)
                        for (int i = 0; i < v.nwave; ++i)
                            EXPECT_EQ(v.at(l, k, j, i), v.at(l, k, j + 1, i))
                                << env << " array " << a << " sza " << angles[std::size_t(j)] << " scan " << k
                                << " azimuth " << l;
        }
        const std::vector<std::vector<double>> flux = flux_rows();
        ASSERT_EQ(angles.size(), flux.size());
        for (std::size_t j = 0; j < flux.size(); j += 2) EXPECT_EQ(flux[j], flux[j + 1]) << env << angles[j];
        const std::vector<std::string> recs = test::records(test::slurp("fluxout.bin"));
        ASSERT_EQ(10u, recs.size());
        for (std::size_t r : {3u, 4u, 6u}) {
            const std::vector<double> v = doubles(recs[r]);
            ASSERT_EQ(angles.size(), v.size());
            for (std::size_t j = 0; j < v.size(); j += 2)
                EXPECT_EQ(v[j], v[j + 1]) << env << " record " << r << " sza " << angles[j];
        }
    }
}

}  // namespace
}  // namespace veskal
