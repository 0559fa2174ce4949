// A whole run of the example deck and database with two further gases: a
// boundary-layer gas of 10 DU below 0.8 atm (gas 2, one coefficient per
// record) and oxygen (gas 3, quadratic coefficients), from the small files
// in tests/data/gases.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/non_finite.h"
#include "support/scratch.h"

namespace veskal {
namespace {

namespace fs = std::filesystem;

// The example deck and database with the gas example's files, in the
// working directory
void copy_gas_example() {
    for (const char* f : {"PROF", "coe.dat"}) fs::copy_file(fs::path(VESKAL_EXAMPLES) / f, f);
    for (const char* f : {"ENV", "gas2.coe", "gas2.prf", "gas3.coe"})
        fs::copy_file(fs::path(VESKAL_TEST_DATA) / "gases" / f, f);
}

TEST(GasesRun, ExampleWithABoundaryLayerGasAndOxygen) {
    test::ScratchDir dir;
    copy_gas_example();
    std::string out, err;
    ASSERT_EQ(0, test::run_program("", &out, &err)) << out << err;
    const std::vector<std::string> lines = test::split_lines(out);

    // Per wavelength: the coefficients, then (on the first only) the columns,
    // then the absorption depth of each gas. Gas 2 has no temperature terms,
    // so its depth is its cross-section times its column of 0.01 atm-cm:
    // 1e-19 cm^2 at 3120 A, 0.9e-19 at 3121 A (its records), the straight
    // line between them and towards 0.5e-19 at 3130 A.
    struct Wavelength {
        const char* progress;
        const char* gas2;
        const char* depth2;
    };
    const Wavelength waves[] = {
        {" davaru. now doing calc for wavelength 3120.00", "  1.0000E-19 [cm^2] or   2.6868E+00", "2.687E-02"},
        {" davaru. now doing calc for wavelength 3120.50", "  9.5000E-20 [cm^2] or   2.5524E+00", "2.552E-02"},
        {" davaru. now doing calc for wavelength 3121.00", "  9.0000E-20 [cm^2] or   2.4181E+00", "2.418E-02"},
        {" davaru. now doing calc for wavelength 3121.50", "  8.7778E-20 [cm^2] or   2.3584E+00", "2.358E-02"},
        {" davaru. now doing calc for wavelength 3122.00", "  8.5556E-20 [cm^2] or   2.2987E+00", "2.299E-02"},
    };
    auto at = lines.begin();
    for (const Wavelength& w : waves) {
        at = std::find(at, lines.end(), std::string(w.progress));
        ASSERT_NE(lines.end(), at) << w.progress;
        EXPECT_EQ(std::string(" getgas. abs. coe. for gas  2 = ") + w.gas2 + " [1/atm-cm]", at[1]);
        for (int j = 2; j <= 4; ++j) EXPECT_EQ(0u, at[j].find(" getgas. abs. coe. for gas  3 = ")) << at[j];
        const auto depth = std::find_if(at, lines.end(), [](const std::string& l) {
            return l.find(" opthik. Absorption vertical optical depth for gas  2=") == 0;
        });
        ASSERT_NE(lines.end(), depth);
        EXPECT_EQ(std::string(" opthik. Absorption vertical optical depth for gas  2= ") + w.depth2, *depth);
        EXPECT_EQ(0u, depth[1].find(" opthik. Absorption vertical optical depth for gas  3= ")) << depth[1];
    }
    // At 3120 A the oxygen coefficients lie 2/5 of the way from the 3100 A
    // record to the 3150 A one
    const auto first = std::find(lines.begin(), lines.end(), std::string(waves[0].progress));
    EXPECT_EQ(" getgas. abs. coe. for gas  3 =   1.6000E-26 [cm^2] or   4.2988E-07 [1/atm-cm]", first[2]);
    EXPECT_EQ(" getgas. abs. coe. for gas  3 =   8.0000E-30 [cm^2] or   2.1494E-10 [1/atm-cm]", first[3]);
    EXPECT_EQ(" getgas. abs. coe. for gas  3 =   8.0000E-32 [cm^2] or   2.1494E-12 [1/atm-cm]", first[4]);

    // The columns, once per run
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), " blp totalg  0.8 10."));
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(),
                            " getgas. Total column amount for gas  2= 2.687E+17[#/cm^2] or 1.000E-02[atm-cm]"));
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                  return l.find(" getgas. Total column amount for gas  3= 4.5") == 0;
              }));
    EXPECT_EQ(101u, test::file_lines("column2.out").size());
    EXPECT_EQ(101u, test::file_lines("othergas2.out").size());
    EXPECT_EQ(82u, test::file_lines("column3.out").size());
    EXPECT_EQ(101u, test::file_lines("othergas3.out").size());
    EXPECT_EQ(std::vector<std::string>{}, test::files_with_non_finite_values());
}

// Gas files that ran to the end with wrong numbers: a negative cross-section
// (exit 0, the gas's optical depth -0.81 and intensities of 1e129), an oxygen
// cross-section that its temperature term makes negative in the cold upper
// atmosphere, a profile whose ground lies at -999 km (+Inf written into
// column2.out). Each now stops at once with the file or the gas named, exit
// 1, and no file holds a value that is not a number.
TEST(GasesRun, GasFileWithImpossibleValuesIsRefused) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        std::string line;  // the line of standard output that names the fault
    };
    const Case cases[] = {
        {"negative cross-section", "gas2.coe", "3110.0 1.2e-19\n3120.0 -3.0e-18\n3121.0 0.9e-19\n3130.0 0.5e-19\n",
         " getgascoe. Line 2 of the coefficient file gas2.coe of gas 2 holds c0 = -3.E-18 cm^2: a cross-section lies "
         "from 0 to 1.E-10 cm^2"},
        // sigma = 2e-26 + 1e-27 (T - 273) cm^2 is negative below 253 K
        {"cross-section negative below 253 K", "gas3.coe",
         "O2, QUADRATIC COEFFICIENTS\nwavelength c0 c1 c2\n3100.0 2.0e-26 1.0e-27 0\n3150.0 2.0e-26 1.0e-27 0\n",
         " opthik. At 3120. Angstrom the absorption cross-section of gas 3 at profile level 1 at"},
        {"ground at -999 km", "gas2.prf", "-999 1e12\n10 1e11\n20 1e10\n30 1e9\n40 1e8\n",
         " getgasprf. Record 1 on line 1 of the profile file gas2.prf of gas 2 lies at -999. km: the atmosphere "
         "reaches from -1. to 120. km."},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        copy_gas_example();
        test::spit(c.file, c.text);
        // The profile is that of a gas of its own, gas 2, beside ozone alone
        if (std::string(c.file) == "gas2.prf") test::spit("ENV", "ngas = 2\n");
        std::string out, err;
        EXPECT_EQ(1, test::run_program("", &out, &err)) << c.what << "\n" << out << err;
        const std::vector<std::string> lines = test::split_lines(out);
        EXPECT_NE(lines.end(), std::find_if(lines.begin(), lines.end(),
                                            [&](const std::string& l) { return l.find(c.line) == 0; }))
            << c.what << "\n" << out;
        EXPECT_EQ(std::vector<std::string>{}, test::files_with_non_finite_values()) << c.what;
    }
}

}  // namespace
}  // namespace veskal
