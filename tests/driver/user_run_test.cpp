// Whole runs of the example deck with the example user profile, which holds
// the deck's own standard atmosphere on its 101 levels: the run agrees with
// the run on the deck's layers, and the user atmosphere table never replaces
// an input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/non_finite.h"
#include "support/scratch.h"

namespace veskal {
namespace {

const std::string examples = VESKAL_EXAMPLES;

void copy_example(const std::string& name, const std::string& as = "") {
    test::spit(as.empty() ? name : as, test::slurp(examples + "/" + name));
}

struct SummaryRow {
    std::vector<double> v;  // wavelength, sza, scan, azimuth, I_l, I_r, I, polarisation, albedo
};

std::vector<SummaryRow> summary_rows(const std::string& path) {
    std::vector<SummaryRow> rows;
    const auto lines = test::file_lines(path);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        SummaryRow r;
        double x;
        while (in >> x) r.v.push_back(x);
        if (!r.v.empty()) rows.push_back(r);
    }
    return rows;
}

// The example profile's ozone column is integrated from densities layer by
// layer, each layer taken as exponential in altitude: it comes out 0.065 %
// (0.2 DU) below the deck's column, and the total intensities differ by up to
// 0.14 %. 0.2 % bounds that; a profile out of place by one level or a
// temperature off by a kelvin moves the intensities by more. The two
// polarised components are printed with four digits: 0.1 % more for their
// rounding.
constexpr double intensity_tolerance = 2e-3;
constexpr double component_rounding = 1e-3;
// The degree of polarisation is printed with three decimals: one unit
constexpr double polarisation_tolerance = 1.0e-3 + 1e-9;

TEST(UserRun, ExampleProfileAgreesWithTheDeckLayers) {
    std::vector<SummaryRow> layers, user;
    {
        test::ScratchDir dir;
        copy_example("PROF");
        copy_example("coe.dat");
        ASSERT_EQ(0, test::run_program(""));
        layers = summary_rows("sumry.dat");
    }
    {
        test::ScratchDir dir;
        copy_example("PROF");
        copy_example("coe.dat");
        copy_example("user.prf");
        test::spit("ENV", "lusercsigma = T\n");
        std::string out;
        ASSERT_EQ(0, test::run_program("-u user.prf", &out)) << out;
        user = summary_rows("sumry.dat");
        // The table: heading, then every level followed by an empty line
        const auto table = test::file_lines("atm_user.out");
        ASSERT_EQ(4u + 2u * 101u, table.size());
        EXPECT_EQ("VESKAL user atmosphere model", table[0]);
        EXPECT_EQ("101", table[4 + 2 * 100].substr(0, 3));
        EXPECT_EQ("", table.back());
    }
    ASSERT_EQ(layers.size(), user.size());
    ASSERT_EQ(5u * 4u * 3u * 3u * 3u, layers.size());  // wavelengths, angles, scans, azimuths, albedos
    double worst = 0.0;
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const auto& a = layers[k].v;
        const auto& b = user[k].v;
        ASSERT_EQ(9u, a.size());
        ASSERT_EQ(9u, b.size());
        for (std::size_t c : {0u, 1u, 2u, 3u, 8u}) EXPECT_EQ(a[c], b[c]) << "row " << k + 2;
        for (std::size_t c : {4u, 5u}) {
            EXPECT_NEAR(a[c], b[c], (intensity_tolerance + component_rounding) * a[c])
                << "row " << k + 2 << " column " << c + 1;
        }
        EXPECT_NEAR(a[6], b[6], intensity_tolerance * a[6]) << "row " << k + 2;
        worst = std::max(worst, std::abs(b[6] - a[6]) / a[6]);
        EXPECT_NEAR(a[7], b[7], polarisation_tolerance) << "row " << k + 2;
    }
    RecordProperty("worst_relative_difference_of_total_intensity", std::to_string(worst));
}

// The example profile carried on from its top (80.5 km, 1e-5 atm) to 120 km
// through a summer polar mesosphere: 130 K at 88 km, 150 K at 95 km, 360 K at
// 120 km (straight lines in altitude between), pressures hydrostatic, ozone
// halving every kilometre. The deck's temperature bounds are not the
// profile's: it runs in the straight and the refracted beam alike, and since
// the model's atmosphere ends at 1e-5 atm the air above changes no
// intensity by more than the summary's last digits.
TEST(UserRun, ProfileTo120KmWithAColdMesopauseRuns) {
    std::vector<std::string> lines = test::file_lines(examples + "/user.prf");
    std::istringstream top(lines.back());
    double p = 0.0, z = 0.0, t = 0.0, o3 = 0.0;
    top >> p >> z >> t >> o3;
    t += 273.15;
    const std::vector<std::pair<double, double>> knots = {{z, t}, {88.0, 130.0}, {95.0, 150.0}, {120.0, 360.0}};
    auto temperature = [&](double at) {
        for (std::size_t k = 1; k < knots.size(); ++k)
            if (at <= knots[k].first)
                return knots[k - 1].second + (knots[k].second - knots[k - 1].second) * (at - knots[k - 1].first) /
                                                 (knots[k].first - knots[k - 1].first);
        return knots.back().second;
    };
    // km per K: R / (M g0) of dry air, the scale height per kelvin
    constexpr double scale_height_per_kelvin = 8.314462618 / (0.0289644 * 9.80665) / 1000.0;
    for (double next = std::ceil(z); next <= 120.0; next += 1.0) {
        p *= std::exp(-(next - z) / (scale_height_per_kelvin * (temperature(z) + temperature(next)) / 2.0));
        o3 /= 2.0;
        z = next;
        char row[96];
        std::snprintf(row, sizeof row, "%.7e %10.5f %9.4f %.7e", p, z, temperature(z) - 273.15, o3);
        lines.push_back(row);
    }
    std::string profile;
    for (const std::string& l : lines) profile += l + "\n";

    for (const char* mode : {"", "irefrac = 1\n"}) {
        std::vector<SummaryRow> example, mesosphere;
        for (const bool extended : {false, true}) {
            test::ScratchDir dir;
            copy_example("PROF");
            copy_example("coe.dat");
            test::spit("user.prf", extended ? profile : test::slurp(examples + "/user.prf"));
            test::spit("ENV", std::string("lusercsigma = T\n") + mode);
            std::string out;
            ASSERT_EQ(0, test::run_program("-u user.prf", &out)) << mode << out;
            (extended ? mesosphere : example) = summary_rows("sumry.dat");
        }
        ASSERT_EQ(example.size(), mesosphere.size());
        // Three units of the sixth decimal: the rounding of both runs and the
        // ozone above 80.5 km
        for (std::size_t i = 0; i < example.size(); ++i)
            EXPECT_NEAR(example[i].v[6], mesosphere[i].v[6], 3e-6) << mode << " row " << i + 2;
    }
}

// "atm_user.out" is written by every user-profile run: a run that would
// read it as its user profile, deck or coefficient database is refused before
// anything is written.
TEST(UserRun, AtmUserTableNeverReplacesAnInput) {
    struct Case {
        const char* what;
        const char* copy;  // example file stored as atm_user.out
        const char* args;
    };
    const Case cases[] = {
        {"user profile", "user.prf", "-u atm_user.out"},
        {"user profile by another name", "user.prf", "-u ./sub/../atm_user.out"},
        {"deck", "PROF", "-u user.prf -i atm_user.out"},
        {"coefficient database", "coe.dat", "-u user.prf -c atm_user.out"},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        std::filesystem::create_directory("sub");
        copy_example("PROF");
        copy_example("coe.dat");
        copy_example("user.prf");
        copy_example(c.copy, "atm_user.out");
        test::spit("ENV", "lusercsigma = T\n");
        const std::string before = test::slurp("atm_user.out");
        std::string out;
        EXPECT_EQ(1, test::run_program(c.args, &out)) << c.what;
        EXPECT_NE(std::string::npos, out.find("chkfnames. The user atmosphere table atm_user.out is the same file as"))
            << c.what << "\n" << out;
        EXPECT_EQ(before, test::slurp("atm_user.out")) << c.what;
        EXPECT_FALSE(std::filesystem::exists("profil.dat")) << c.what;
    }
}

// A damaged or missing user profile ends the run with status 1 after a
// message naming the file (and the row), before the user atmosphere table is
// written, and no file of the run receives NaN or Inf. Before it was read with
// its bounds, a -999 surface altitude ran to the end with the ozone column ten
// times too large, and a temperature of 1e300 deg C met NaN in the solver
// after atm_user.out was written.
TEST(UserRun, DamagedOrMissingProfileStopsBeforeTheTable) {
    struct Case {
        const char* what;
        const char* total;  // line 2 of examples/user.prf replaced, or null
        int row;            // row of examples/user.prf (counted from the surface) changed, 0 for none
        int column;         // its value changed: 0 pressure, 1 altitude, 2 temperature, 3 ozone
        const char* value;  // the value written there
        const char* env;
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"-999 as the surface altitude", nullptr, 1, 1, "-999", "lusercsigma = T\n", "-u user.prf",
         " rdprof. The user profile user.prf, row 1 (rows counted from the surface): the altitude is -999. km"},
        {"a temperature of 1e300 deg C", nullptr, 7, 2, "1e300", "lusercsigma = T\n", "-u user.prf",
         " rdprof. The user profile user.prf, row 7 (rows counted from the surface): the temperature is 1.E+300"},
        {"a total ozone that the sonde style scales to nothing", "5e-324", 0, 0, nullptr, "lusersondestyle = T\n",
         "-u user.prf", " xwrite_atm_user. The ln ozone column of level 1 of the user profile is -Inf"},
        {"a missing user profile", nullptr, 0, 0, nullptr, "lusercsigma = T\n", "-u absent.prf",
         " rdprof. WARNING*******\n rdprof. the file absent.prf"},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        copy_example("PROF");
        copy_example("coe.dat");
        std::vector<std::string> lines = test::file_lines(examples + "/user.prf");
        if (c.total) lines[1] = c.total;
        if (c.row > 0) {
            std::istringstream in(lines[std::size_t(2 + c.row)]);
            std::vector<std::string> v(4);
            for (auto& x : v) in >> x;
            v[std::size_t(c.column)] = c.value;
            lines[std::size_t(2 + c.row)] = v[0] + " " + v[1] + " " + v[2] + " " + v[3];
        }
        std::string text;
        for (const auto& l : lines) text += l + "\n";
        test::spit("user.prf", text);
        test::spit("ENV", c.env);
        std::string out;
        EXPECT_EQ(1, test::run_program(c.args, &out)) << c.what << "\n" << out;
        EXPECT_NE(std::string::npos, out.find(c.says)) << c.what << "\n" << out;
        EXPECT_FALSE(std::filesystem::exists("atm_user.out")) << c.what;
        EXPECT_EQ(std::vector<std::string>{}, test::files_with_non_finite_values()) << c.what;
    }
}

// A balloon sonde of the example atmosphere (examples/user.prf interpolated
// in altitude, ln p, temperature and ln ozone on straight lines): a row every
// 0.5 km up to 26 km, pressures rounded to 0.1 hPa. Fitted in the sonde style
// to its top four levels, Newton's step takes the ozone above the profile
// below zero twice: the run stops with the fit's two lines, then the line
// that names the profile and the levels fitted, as every failure of the fit.
TEST(UserRun, SondeStyleFitThatGoesNegativeNamesTheProfile) {
    test::ScratchDir dir;
    copy_example("PROF");
    copy_example("coe.dat");
    test::spit("user.prf", test::slurp(std::string(VESKAL_TEST_DATA) + "/user/sonde_half_km.prf"));
    test::spit("ENV", "lusersondestyle = T\n");
    std::string out;
    EXPECT_EQ(1, test::run_program("-u user.prf", &out)) << out;
    // The top four rows lie at 21.8 to 27.4 hPa
    const std::string last_lines =
        "\ncsigpars:  iteration failed.  delta kept going negative.\nHalting execution.\n"
        " csigpars. The C-sigma fit to the top 4 levels of the user profile user.prf (from 0.021514927214409084 to "
        "0.02704169750801874 atm) takes the ozone above the profile below zero a second time.\n";
    ASSERT_LT(last_lines.size(), out.size());
    EXPECT_EQ(last_lines, out.substr(out.size() - last_lines.size())) << out;
}

}  // namespace
}  // namespace veskal
