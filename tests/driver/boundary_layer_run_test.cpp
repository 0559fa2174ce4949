// Whole runs with a boundary-layer gas in the spherical modes: the example
// atmosphere at 3120 A, one solar zenith angle, a black ground, and a gas of
// constant cross-section mixed uniformly below its top pressure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/default_header.h"
#include "support/scratch.h"

namespace veskal {
namespace {

namespace fs = std::filesystem;

// The example deck cut to one wavelength (3120 A), solar zenith angle 30,
// azimuth 0 and a black ground, with the given scan angles
std::string deck(const std::string& scans) {
    std::istringstream n(scans);
    int count = 0;
    for (double a; n >> a;) ++count;
    return "BLGAS  example atmosphere with a boundary-layer gas\n1.0\n1\n30.0\n" + std::to_string(count) + "\n" +
           scans +
           "\n1\n0.0\n1\n0.0\n3119.8 3120.2\n"
           "15.0 12.0 22.0 49.0 74.0 67.0 47.0 24.0 9.5 3.5 2.0\n"
           "269.76 236.43 216.65 216.65 217.93 222.40 226.95 237.02 250.88 265.54 234.93\n"
           "0 0 0 0 0 0 0 0 1 1\n3\n2450.0 3000.0 3120.8\n6 8 10\n1\n";
}

// Sets up the working directory for gas 2 as a boundary-layer gas of the
// given cross-section (cm^2) in the mode's keyword lines
void setup(const std::string& mode, const std::string& scans, double sigma) {
    fs::copy_file(fs::path(VESKAL_EXAMPLES) / "coe.dat", "coe.dat");
    test::spit("PROF", deck(scans));
    test::spit("ENV", "ngas = 2\nbndrylaygas = 2\n" + mode);
    char coe[96];
    std::snprintf(coe, sizeof coe, "3000.0 %.3e\n3200.0 %.3e\n", sigma, sigma);
    test::spit("gas2.coe", coe);
}

// The intensities eil, eir and eitot of the summary file's rows, as printed
std::vector<std::vector<std::string>> intensities() {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = test::file_lines("sumry.dat");
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        if (l.size() < 66) continue;
        rows.push_back({l.substr(30, 11), l.substr(41, 11), l.substr(52, 12)});
    }
    return rows;
}

// A printed intensity that is a finite number above 0 (asterisks or a minus
// sign are not)
bool positive(const std::string& field, double& value) {
    if (field.find('*') != std::string::npos) return false;
    std::string f = field;
    // The E format drops the E of a three-digit exponent: 2.048-221
    const auto sign = f.find_first_of("+-", f.find_first_not_of(" +-"));
    if (sign != std::string::npos && f[sign - 1] != 'E') f.insert(sign, "E");
    value = std::strtod(f.c_str(), nullptr);
    return std::isfinite(value) && value > 0.0 && f.find('-') != f.find_first_not_of(' ');
}

struct Sweep {
    const char* mode;  // keyword lines
    double top;        // atm
    double sigma;      // cm^2
    int first, last, step;  // DU
};

void PrintTo(const Sweep& c, std::ostream* os) {
    const std::string mode = c.mode;
    *os << (mode.empty() ? "spherical" : mode.substr(0, mode.find('\n'))) << ", below " << c.top << " atm, " << c.sigma << " cm^2, " << c.first << " to " << c.last
        << " DU";
}

class BoundaryLayerSweep : public testing::TestWithParam<Sweep> {};

// Before, 2 to 4 per cent of the amounts gave wild intensities: -1.75 at
// 94 DU (0.9 atm, 7e-19 cm^2), 1.8e17 at 172 DU, 2.5 times its neighbours at
// 139 DU, -1.14 at 206 DU below 0.8 atm. Every intensity is positive and
// finite, and each lies within 2 per cent of the median of its four nearest
// neighbours in the amount.
TEST_P(BoundaryLayerSweep, IntensitiesArePositiveAndSmoothInTheAmount) {
    const Sweep& c = GetParam();
    test::ScratchDir dir;
    setup(c.mode, "30.0", c.sigma);
    std::vector<int> amounts;
    std::vector<double> eitot;
    for (int du = c.first; du <= c.last; du += c.step) {
        test::spit("gas2.prf", std::to_string(c.top) + " " + std::to_string(du) + "\n");
        std::string out, err;
        ASSERT_EQ(0, test::run_program("", &out, &err)) << du << " DU\n" << out << err;
        const auto rows = intensities();
        ASSERT_EQ(1u, rows.size()) << du << " DU";
        for (const std::string& f : rows[0]) {
            double v;
            ASSERT_TRUE(positive(f, v)) << du << " DU: " << f;
        }
        double v = 0.0;
        positive(rows[0][2], v);
        amounts.push_back(du);
        eitot.push_back(v);
    }
    for (std::size_t i = 0; i < eitot.size(); ++i) {
        std::vector<double> near;
        for (std::size_t j = i >= 2 ? i - 2 : 0; j <= i + 2 && j < eitot.size(); ++j)
            if (j != i) near.push_back(eitot[j]);
        std::sort(near.begin(), near.end());
        const std::size_t n = near.size();
        const double median = n % 2 ? near[n / 2] : (near[n / 2 - 1] + near[n / 2]) / 2.0;
        EXPECT_NEAR(median, eitot[i], 0.02 * median) << amounts[i] << " DU";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BoundaryLayerSweep,
    testing::Values(Sweep{"", 0.9, 7e-19, 80, 180, 1}, Sweep{"ipsudo = 2\n", 0.9, 7e-19, 80, 180, 1},
                    Sweep{"irefrac = 1\n", 0.9, 7e-19, 80, 180, 1}, Sweep{"", 0.8, 5e-19, 20, 600, 6},
                    Sweep{"ipsudo = 2\n", 0.8, 5e-19, 20, 600, 6}, Sweep{"irefrac = 1\n", 0.8, 5e-19, 20, 600, 6}),
    [](const testing::TestParamInfo<Sweep>& p) {
        const std::string m = p.param.mode;
        const std::string mode = m.empty() ? "Spherical" : m[0] == 'i' && m[1] == 'p' ? "Ipsudo2" : "Refracted";
        return mode + (p.param.top == 0.9 ? "Below900hPa" : "Below800hPa");
    });

// An opaque layer (1e4 to 3e5 DU at 1.5e-19 cm^2 below 0.8 atm) seen from
// the ground: before, -3.4e-12 at 1e4 DU, -1.3e32 at 3e4 DU and 1.7e7 at
// 3e5 DU (printed as asterisks). In every mode, flat included, every
// intensity is at least 0 and finite, and so is every flux.
TEST(BoundaryLayerRun, OpaqueLayerSeenFromTheGroundGivesNoNegativeLight) {
    test::ScratchDir dir;
    for (const std::string mode : {"", "ipsudo = 2\n", "irefrac = 1\n", test::flat_env}) {
        for (const char* du : {"1e4", "3e4", "3e5"}) {
            for (const auto& f : fs::directory_iterator(".")) fs::remove(f.path());
            setup(mode + "ldown = T\n", "45.0 80.0", 1.5e-19);
            test::spit("gas2.prf", std::string("0.8 ") + du + "\n");
            const std::string what = "[" + mode + "] " + du + " DU";
            std::string out, err;
            ASSERT_EQ(0, test::run_program("", &out, &err)) << what << "\n" << out << err;
            for (const auto& row : intensities()) {
                for (const std::string& f : row) {
                    double v = 0.0;
                    const bool zero = f.find_first_not_of(" 0.E+") == std::string::npos;
                    EXPECT_TRUE(zero || positive(f, v)) << what << ": " << f;
                }
            }
            // The flux rows: no asterisks, no value that is not a number, no
            // minus sign but those of the exponents (1.753-213 drops its E)
            for (const std::string& l : test::file_lines("fluxout.asc")) {
                if (l.rfind(" 3120.00", 0) != 0) continue;
                EXPECT_EQ(std::string::npos, l.find_first_of("*NI")) << what << ": " << l;
                EXPECT_EQ(std::string::npos, l.find(" -")) << what << ": " << l;
            }
        }
    }
}

}  // namespace
}  // namespace veskal
