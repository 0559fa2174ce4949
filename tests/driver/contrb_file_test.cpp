// Whole runs with the contribution file on. The file is read back block by
// block and held against what any correct contribution function satisfies:
// the layout of its lines, the total intensity that the summary file shows
// for a black surface, the integral of dlogI/dlogp over ln p, the closed form
// of single scattering, and the height from which absorbed light comes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "driver/run.h"
#include "solver/flat_atmosphere.h"
#include "support/fields.h"
#include "support/scratch.h"

namespace veskal {
namespace {

using test::e_field;
using test::f_field;

const std::string examples = VESKAL_EXAMPLES;

struct Block {
    std::string heading[3];
    std::vector<std::string> pressure;  // the pressure field of each row, as written
    std::vector<double> c;              // dlogI/dlogp of each row
    double total() const { return std::stod(heading[0].substr(heading[0].find("Intensity = ") + 12)); }
};

struct ContrbFile {
    std::vector<std::string> heading;
    std::vector<Block> blocks;
};

// The file as written: the four heading lines, then blocks of three heading
// lines and the rows that follow up to the next block.
ContrbFile read_contrb(const std::string& name) {
    const std::vector<std::string> lines = test::file_lines(name);
    ContrbFile f;
    f.heading.assign(lines.begin(), lines.begin() + std::min<std::size_t>(4, lines.size()));
    for (std::size_t i = 4; i < lines.size();) {
        Block& b = f.blocks.emplace_back();
        for (int h = 0; h < 3 && i < lines.size(); ++h) b.heading[h] = lines[i++];
        for (; i < lines.size() && lines[i].rfind("wavelength", 0) != 0; ++i) {
            b.pressure.push_back(lines[i].substr(0, 12));
            b.c.push_back(std::stod(lines[i].substr(12)));
        }
    }
    return f;
}

// Pressures of the model grid, top (0 atm) to 1 atm, and the surface level
// of a surface at pnot atm: the first level at or below it.
struct Grid {
    std::vector<double> p;  // p[n], n = 1..202
    int surface = 0;
    explicit Grid(double pnot) : p(nlev + 1, 0.0) {
        auto run = std::make_unique<veskal::Run>();
        test::flat_grid(*run, 1.0);
        for (int n = 1; n <= nlev; ++n) p[std::size_t(n)] = run->thkns.plev(n);
        surface = 2;
        while (p[std::size_t(surface)] < pnot) ++surface;
        p[std::size_t(surface)] = pnot;  // the surface level lies at the surface
        p.resize(std::size_t(surface) + 1);
    }
};

// The integral of dlogI/dlogp over ln p from the levels of a block: each
// level's value times the ln-p span of its trapezoid cell (half the interval
// between its neighbours; the surface cell only the half layer above it).
// The top level sits at p = 0, where dlogI/dlogp vanishes; its cell
// [0, p(2)/2] lies in the optically thin top, where dI/dp is constant and so
// dlogI/dlogp grows as p: the cell holds c(2)/2.
double ln_p_integral(const Block& b, const Grid& g) {
    const std::size_t n1 = b.c.size();
    double sum = b.c[1] / 2.0;
    for (std::size_t j = 2; j <= n1; ++j) {
        const double hi = j == n1 ? g.p[j] : g.p[j + 1];
        sum += b.c[j - 1] * (hi - g.p[j - 1]) / 2.0 / g.p[j];
    }
    return sum;
}

// A deck of one albedo (0) with the summary file on; its angles and range
// given, layers of the example profile.
std::string deck(const std::string& pres, const std::string& thetas, const std::string& scans,
                 const std::string& azimuths, const std::string& range, const std::string& sweeps, int ipol) {
    auto count = [](const std::string& list) {
        std::istringstream s(list);
        int n = 0;
        for (std::string w; s >> w;) ++n;
        return std::to_string(n);
    };
    return "CONTRB contribution runs\n" + pres + "\n" + count(thetas) + "\n" + thetas + "\n" + count(scans) + "\n" +
           scans + "\n" + count(azimuths) + "\n" + azimuths + "\n1\n0.0\n" + range +
           "\n15.0 12.0 22.0 49.0 74.0 67.0 47.0 24.0 9.5 3.5 2.0\n"
           "269.76 236.43 216.65 216.65 217.93 222.40 226.95 237.02 250.88 265.54 234.93\n"
           "0 0 0 0 0 0 0 0 1 0\n1\n2450.0\n" +
           sweeps + "\n" + std::to_string(ipol) + "\n";
}

// A database of the example's rows at 3000.01 A (strong ozone absorption)
// and 3400.31 A (weak).
std::string strong_and_weak_db() {
    std::string db = "lambda c0 c1 c2 tau rho\n";
    for (const std::string& line : test::file_lines(examples + "/coe.dat"))
        if (line.rfind("   3000.010", 0) == 0 || line.rfind("   3400.310", 0) == 0) db += line + "\n";
    return db;
}

// The example deck and database with the contribution file on (spherical
// line of sight and direct beam, the defaults): the heading, 5 wavelengths x
// 4 solar zenith angles x 3 scan angles x 3 azimuths blocks in the loops'
// order, each with its three heading lines and 202 rows of the model grid,
// and in each heading the black-surface intensity of the summary file.
TEST(ContrbFile, ExampleRunBlockByBlock) {
    test::ScratchDir dir;
    test::spit("PROF", test::slurp(examples + "/PROF"));
    test::spit("coe.dat", test::slurp(examples + "/coe.dat"));
    test::spit("ENV", "lcontrb = T\n");
    std::string out;
    ASSERT_EQ(0, test::run_program("", &out));
    EXPECT_NE(std::string::npos, out.find("\n Writing contribution function info to ascii file:contrb.out "));

    // Black-surface intensity I = I_l + I_r of the summary rows of albedo 0
    std::map<std::tuple<double, double, double, double>, double> summary;
    const std::vector<std::string> rows = test::file_lines("sumry.dat");
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::istringstream s(rows[r]);
        double w, sza, scan, phi, il, ir, i, pol, alb;
        s >> w >> sza >> scan >> phi >> il >> ir >> i >> pol >> alb;
        if (alb == 0.0) summary[{w, sza, scan, phi}] = i;
    }

    const ContrbFile f = read_contrb("contrb.out");
    EXPECT_EQ((std::vector<std::string>{"# of levels =   202", "# of solar zenith angles =     4",
                                        "# of scan angles =     3", "# of azimuth angles =     3"}),
              f.heading);
    const double waves[] = {3120.0, 3120.5, 3121.0, 3121.5, 3122.0};
    const double thetas[] = {0.0, 30.0, 60.0, 75.0}, scans[] = {0.0, 30.0, 60.0}, azimuths[] = {0.0, 90.0, 180.0};
    const Grid grid(1.0);
    ASSERT_EQ(5u * 4 * 3 * 3, f.blocks.size());
    std::size_t n = 0;
    for (double w : waves) {
        for (double sza : thetas) {
            for (double scan : scans) {
                for (double az : azimuths) {
                    const Block& b = f.blocks[n++];
                    EXPECT_EQ("wavelength = " + f_field(w, 10, 2) + "  Total Intensity = ",
                              b.heading[0].substr(0, 43));
                    EXPECT_EQ(55u, b.heading[0].size());
                    EXPECT_EQ("   Solar zenith = " + f_field(sza, 6, 2) + "   Scan angle = " + f_field(scan, 6, 2) +
                                  "   Azimuth angle = " + f_field(az, 7, 2),
                              b.heading[1]);
                    EXPECT_EQ("Pressure [atm]   dlogI/dlogPressure", b.heading[2]);
                    // Both printed: four decimals of the mantissa against six
                    // decimals of the summary's fixed field
                    const double i0 = summary.at({std::round(w * 10.0) / 10.0, sza, scan, az});
                    const double half_unit = 0.5e-4 * std::pow(10.0, std::floor(std::log10(b.total())));
                    EXPECT_NEAR(i0, b.total(), half_unit + 0.5e-6) << w << " " << sza << " " << scan << " " << az;
                    ASSERT_EQ(202u, b.pressure.size());
                    for (std::size_t k = 1; k <= 202; ++k)
                        EXPECT_EQ(e_field(grid.p[k], 12, 4), b.pressure[k - 1]) << "level " << k;
                    EXPECT_EQ(0.0, b.c[0]);
                }
            }
        }
    }
}

// dlogI/dlogp integrates over ln p to 1 at every scan angle and azimuth,
// looking down from the top and up from the ground, in flat and spherical
// geometry and with the direct beam along each line of sight, at a strongly
// and a weakly absorbed wavelength. The surface at
// 0.8 atm cuts the model grid between two levels: the file's surface row
// lies at 0.8 atm, and the surface cell spans only the half layer above it.
TEST(ContrbFile, IntegratesOverLnPressureToOne) {
    struct Case {
        const char* env;
    };
    const Case cases[] = {
        {"lsphout = F\nipsudo = 0\n"},
        {"lsphout = F\nipsudo = 0\nldown = T\n"},
        {""},
        {"ldown = T\n"},
        {"ipsudo = 2\n"},
        {"ipsudo = 2\nldown = T\n"},
    };
    const Grid grid(0.8);
    const int levels = int(grid.p.size()) - 1;
    for (const Case& c : cases) {
        test::ScratchDir dir;
        test::spit("PROF", deck("0.8", "20.0 70.0", "0.0 50.0", "0.0 120.0", "2999.0 3401.0", "8", 1));
        test::spit("coe.dat", strong_and_weak_db());
        test::spit("ENV", std::string(c.env) + "lcontrb = T\n");
        ASSERT_EQ(0, test::run_program("")) << c.env;
        const ContrbFile f = read_contrb("contrb.out");
        ASSERT_EQ(4u, f.heading.size());
        const std::string count = std::to_string(levels);
        EXPECT_EQ("# of levels = " + std::string(5 - count.size(), ' ') + count, f.heading[0]);
        ASSERT_EQ(2u * 2 * 2 * 2, f.blocks.size()) << c.env;
        for (const Block& b : f.blocks) {
            ASSERT_EQ(std::size_t(levels), b.c.size()) << c.env;
            EXPECT_EQ("  8.0000E-01", b.pressure.back());
            // Each printed value is within half a unit of its fourth decimal,
            // 5e-5 of itself
            EXPECT_NEAR(1.0, ln_p_integral(b, grid), 5e-5) << c.env << b.heading[0] << "\n" << b.heading[1];
        }
    }
}

// Pure Rayleigh scattering (no ozone, no gravity correction, no
// depolarisation) in a flat atmosphere, first order only, nadir view: the
// singly scattered intensity from depth tau = tau_R p is proportional to
// exp(-m tau), m = 1/mu + 1/mu0, so
//   dlogI/dlogp = m tau exp(-m tau) / (1 - exp(-m tau_s))
// at every level, tau_s the depth of the surface at 0.8 atm.
TEST(ContrbFile, PureRayleighNadirViewIsSingleScattering) {
    test::ScratchDir dir;
    const double tau_r = 1.0;
    test::spit("PROF", deck("0.8", "0.0 60.0", "0.0", "0.0", "3099.0 3101.0", "0", 0));
    test::spit("coe.dat", "lambda c0 c1 c2 tau rho\n3100.0 0 0 0 1.0 0.0\n");
    test::spit("ENV", "lsphout = F\nipsudo = 0\ngc_type = 0\nlcontrb = T\n");
    ASSERT_EQ(0, test::run_program(""));
    const ContrbFile f = read_contrb("contrb.out");
    ASSERT_EQ(2u, f.blocks.size());
    const Grid grid(0.8);
    const double mu0[] = {1.0, 0.5};
    for (std::size_t blk = 0; blk < 2; ++blk) {
        const Block& b = f.blocks[blk];
        ASSERT_EQ(grid.p.size() - 1, b.c.size());
        const double m = 1.0 + 1.0 / mu0[blk];
        const double ts = tau_r * 0.8;
        for (std::size_t j = 1; j <= b.c.size(); ++j) {
            const double tau = tau_r * grid.p[j];
            const double exact = m * tau * std::exp(-m * tau) / (1.0 - std::exp(-m * ts));
            // The trapezoid rule on the model grid (steps of m tau up to
            // 0.035) integrates the intensity to about 1e-4; the four printed
            // decimals add 5e-5
            EXPECT_NEAR(exact, b.c[j - 1], 3e-4 * exact) << "level " << j << " of block " << blk + 1;
        }
    }
}

// Light at a strongly absorbed wavelength (3000 A, ozone absorption depth
// near 3.5) leaves from high in the atmosphere; at a weakly absorbed one
// (3400 A) it comes from the lower troposphere.
TEST(ContrbFile, AbsorptionRaisesThePeak) {
    test::ScratchDir dir;
    test::spit("PROF", deck("1.0", "30.0", "0.0", "0.0", "2999.0 3401.0", "8", 1));
    test::spit("coe.dat", strong_and_weak_db());
    test::spit("ENV", "lcontrb = T\n");
    ASSERT_EQ(0, test::run_program(""));
    const ContrbFile f = read_contrb("contrb.out");
    ASSERT_EQ(2u, f.blocks.size());
    double peak[2];
    for (int w = 0; w < 2; ++w) {
        const Block& b = f.blocks[std::size_t(w)];
        const auto top = std::max_element(b.c.begin(), b.c.end()) - b.c.begin();
        peak[w] = std::stod(b.pressure[std::size_t(top)]);
    }
    EXPECT_LT(peak[0], 0.1);
    EXPECT_GT(peak[1], 0.3);
    RecordProperty("peak_pressure_3000", std::to_string(peak[0]));
    RecordProperty("peak_pressure_3400", std::to_string(peak[1]));
}

}  // namespace
}  // namespace veskal
