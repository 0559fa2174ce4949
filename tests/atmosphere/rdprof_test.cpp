#include "atmosphere/rdprof.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "parameter.h"
#include "support/scratch.h"

namespace veskal {
namespace {

// The physical constants behind the three ozone units: Boltzmann's constant
// (CODATA 2018, exact) and the Loschmidt number at 273.15 K and 1 atm.
constexpr double boltzmann = 1.380649e-23;  // J/K
constexpr double loschmidt = 2.686780e19;   // cm^-3
// The program's unit factors take the Loschmidt number as 2.68684e19 cm^-3,
// 2.2e-5 above CODATA's: 5e-5 relative holds that and still catches a
// misplaced factor.
constexpr double unit_constants = 5e-5;
// A factor held in single precision: half a unit in its last bit
constexpr double single_precision = 6e-8;

struct Read {
    std::array<double, muser> p{}, z{}, t{}, o3{};
    double toto3 = -1.0;
    int nuser = -1;
    int status = -1;  // exit status of a stop; -1 when rdprof returned
    std::string out, err;
};

// rdprof on a file "user.prf" holding `text`, in a fresh directory.
Read read_profile(const std::string& text, int capacity = muser) {
    test::ScratchDir dir;
    test::spit("user.prf", text);
    Cfilenames fn;
    Read r;
    std::ostringstream out, err;
    {
        Io io(out, err);
        try {
            rdprof(io, fn, r.p, r.z, r.t, r.o3, r.toto3, capacity, r.nuser);
        } catch (const RunStop& s) {
            r.status = s.status;
        }
    }
    r.out = out.str();
    r.err = err.str();
    return r;
}

// km, the scale height of air at 0 deg C (R T / (M g0) with T = 273.15 K):
// rows at 0 deg C lie this times ln(1000 hPa / p) above the 1000 hPa row
constexpr double scale_height_0c = 7.9955;

// Four rows of a plain profile, surface first, with the given ozone values
std::string rows_with_ozone(double o) {
    std::ostringstream s;
    s << "1000 0 15 " << o << "\n500 5.5 -20 " << o << "\n100 16 -56 " << o << "\n10 31 -46 " << o << "\n";
    return s.str();
}

TEST(Rdprof, EachOzoneUnitConvertsToAtmCmPerKm) {
    struct Case {
        const char* heading;
        double value;
        int code;
        double expected;  // atm-cm/km, worked out from the unit's physics
    };
    // A partial pressure e at temperature T is the number density e/(k T);
    // 1 atm-cm/km is the Loschmidt number spread over 1 km.
    const double t0 = 273.15;
    const double n_of_10mpa = 10e-3 / (boltzmann * t0) * 1e-6;  // cm^-3
    const Case cases[] = {
        {"ozone (DU/km)", 5.0, 1, 5.0e-3},
        {"ozone cm-3 and DU/km", 5.0, 1, 5.0e-3},  // DU/km wins
        {"ozone (cm-3)", 4.0e12, 2, 4.0e12 / (loschmidt / 1e5)},
        {"ozone partial pressure (mPa)", 10.0, 0, n_of_10mpa / (loschmidt / 1e5)},
        {"ozone (du/km)", 10.0, 0, n_of_10mpa / (loschmidt / 1e5)},  // the search is case-sensitive
    };
    for (const Case& c : cases) {
        std::ostringstream s;
        s << "title\n0.3\n" << c.heading << "\n";
        for (double p : {1000.0, 500.0, 100.0, 10.0})
            s << p << " " << scale_height_0c * std::log(1000.0 / p) << " 0 " << c.value << "\n";
        const Read r = read_profile(s.str());
        ASSERT_EQ(-1, r.status) << c.heading << "\n" << r.out;
        EXPECT_EQ(" The units for OZ in the user.prf file is " + std::to_string(c.code) + "\n", r.out) << c.heading;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.expected, r.o3[i], unit_constants * c.expected) << c.heading;
    }
}

TEST(Rdprof, RowsReversedTopFirstAndConverted) {
    // Five rows: commas, a fifth value and a comment after a row's last value
    // ignored, a blank line passed over.
    const Read r = read_profile(
        "My sonde of today, a title longer than forty characters\n"
        "0.3125 total ozone\n"
        "height z, DU/km\n"
        "1013.25 0.0 15.0 1.0\n"
        "506.625, 5.5, -20.0, 2.0 99 extra\n"
        "\n"
        "101.325 16.0  -56.5 3.0\n"
        "10.1325 31.0 -46.0 4.0 ! comment\n"
        "1.01325 48.0 -3.0 5.0\n");
    ASSERT_EQ(-1, r.status) << r.out;
    ASSERT_EQ(5, r.nuser);
    EXPECT_EQ(0.3125, r.toto3);
    const double p[] = {0.001, 0.01, 0.1, 0.5, 1.0};
    const double z[] = {48.0, 31.0, 16.0, 5.5, 0.0};
    const double t[] = {270.15, 227.15, 216.65, 253.15, 288.15};
    const double o[] = {5.0, 4.0, 3.0, 2.0, 1.0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(p[i], r.p[i]) << i;
        EXPECT_EQ(z[i], r.z[i]) << i;
        EXPECT_DOUBLE_EQ(t[i], r.t[i]) << i;
        EXPECT_NEAR(o[i] * 1e-3, r.o3[i], single_precision * o[i] * 1e-3) << i;
    }
}

TEST(Rdprof, CapacityHoldsExactlyItsRowsAndNamesTheCountBeyond) {
    auto profile = [](int rows) {
        std::ostringstream s;
        s << "title\n0.3\nDU/km\n";
        for (int k = 0; k < rows; ++k) {
            const double p = 1000.0 - 3.0 * k;
            s << p << " " << scale_height_0c * std::log(1000.0 / p) << " 0 1\n";
        }
        return s.str();
    };
    const Read full = read_profile(profile(muser));
    EXPECT_EQ(-1, full.status) << full.out;
    EXPECT_EQ(muser, full.nuser);
    EXPECT_DOUBLE_EQ(103.0 / 1013.25, full.p[0]);

    const Read over = read_profile(profile(muser + 1));
    EXPECT_EQ(1, over.status);
    EXPECT_EQ(" The units for OZ in the user.prf file is 1\n"
              "rdprof. the user input profile \n"
              "user.prf" + std::string(92, ' ') + "\n"
              " has more lines ( 301) than the input arrays have elements ( 300).\n"
              " You must change the parameter muser in subroutine relayr to be greater\n"
              " than or equal to  301 and recompile veskal to use this user input\n"
              " profile file.\n",
              over.out);

    // A count too wide for its four digits is printed whole (rows past the
    // capacity are only counted)
    std::string lines_100000 = profile(muser);
    for (int k = muser; k < 100000; ++k) lines_100000 += "1 1 1 1\n";
    const Read far_over = read_profile(lines_100000);
    EXPECT_EQ(1, far_over.status);
    EXPECT_NE(std::string::npos,
              far_over.out.find(" has more lines (100000) than the input arrays have elements ( 300).\n"))
        << far_over.out;
    EXPECT_NE(std::string::npos, far_over.out.find(" than or equal to 100000 and recompile")) << far_over.out;
}

TEST(Rdprof, MissingFileStopsWithThreeLines) {
    test::ScratchDir dir;
    Cfilenames fn;
    fn.userfn = "absent.prf";
    Read r;
    std::ostringstream out, err;
    {
        Io io(out, err);
        try {
            rdprof(io, fn, r.p, r.z, r.t, r.o3, r.toto3, muser, r.nuser);
        } catch (const RunStop& s) {
            r.status = s.status;
        }
    }
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(" rdprof. WARNING*******\n rdprof. the file absent.prf" + std::string(190, ' ') +
                  " does not exist so we \n rdprof. will stop now \n",
              out.str());
}

// Every profile the atmosphere builder cannot use stops the run (status 1)
// with the file named and, for a bad row, the row counted from the surface.
TEST(Rdprof, RefusesProfilesThatCannotBeUsed) {
    const std::string head = "title\n0.3\nDU/km\n";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"no rows", head, "rdprof. The user profile user.prf: it has 0 complete rows; at least 4 are needed."},
        {"three rows", head + "1000 0 15 1\n500 5.5 -20 1\n100 16 -56 1\n", "it has 3 complete rows"},
        {"negative total ozone", "title\n-0.3\nDU/km\n" + rows_with_ozone(1.0),
         "user.prf: the total ozone on its second line is -0.3 atm-cm; it must lie from 0 to 1. atm-cm."},
        {"negative ozone", head + "1000 0 15 1\n500 5.5 -20 1\n100 16 -56 -0.5\n10 31 -46 1\n",
         "user.prf, row 3 (rows counted from the surface): the ozone density is -0.0005"},
        {"zero pressure", head + "1000 0 15 1\n500 5.5 -20 1\n100 16 -56 1\n0 31 -46 1\n",
         "row 4 (rows counted from the surface): the pressure is 0. hPa; it must lie above 0 and at most 1100. hPa."},
        {"missing temperature", head + "1000 0 15 1\n500 5.5 -999 1\n100 16 -56 1\n10 31 -46 1\n",
         "row 2 (rows counted from the surface): the temperature is -999. deg C; it must lie from 5. K up to "
         "10000. K."},
        {"pressure rises upward", head + "1000 0 15 1\n500 5.5 -20 1\n600 16 -56 1\n10 31 -46 1\n",
         "row 3 (rows counted from the surface): pressure and altitude do not fall and rise strictly"},
        {"altitude repeats", head + "1000 0 15 1\n500 5.5 -20 1\n100 5.5 -56 1\n10 31 -46 1\n",
         "row 3 (rows counted from the surface): pressure and altitude"},
        {"rows top first", head + "10 31 -46 1\n100 16 -56 1\n500 5.5 -20 1\n1000 0 15 1\n", "row 2"},
        {"top above 1 atm", head + "1100 0 15 1\n1050 0.4 14 1\n1030 0.6 13 1\n1020 0.7 12 1\n",
         "rdprof. The input user profile has a surface"},
    };
    for (const Case& c : cases) {
        const Read r = read_profile(c.text);
        EXPECT_EQ(1, r.status) << c.what;
        EXPECT_NE(std::string::npos, r.out.find(c.says)) << c.what << "\n" << r.out;
    }
    // A surface row alone above 1 atm passes
    const Read high_surface = read_profile(head + "1020 0 15 1\n500 5.5 -20 1\n100 16 -56 1\n10 31 -46 1\n");
    EXPECT_EQ(-1, high_surface.status) << high_surface.out;
}

// A damaged row, such as a missing-value marker or a value many orders of
// magnitude off, is refused with the file and the row named, where it would
// otherwise give a wrong ozone column or a run that meets NaN much later.
// The base profile holds the four rows of rows_with_ozone, whose layers are
// within 5 % of their hydrostatic thickness.
TEST(Rdprof, RefusesValuesOutsideTheModelledAtmosphere) {
    const std::string head = "title\n0.3\nDU/km\n";
    const std::string r1 = "1000 0 15 1\n", r2 = "500 5.5 -20 1\n", r3 = "100 16 -56 1\n", r4 = "10 31 -46 1\n";
    struct Case {
        const char* what;
        std::string text;
        const char* says;  // after "rdprof. The user profile user.prf"
    };
    // The layer from 500 to 100 hPa at its mean 235.15 K: 0.029271 * 235.15 *
    // ln 5 = 11.08 km; row 3 three times too high or too low above row 2
    const Case cases[] = {
        {"-999 as the surface altitude", head + "1000 -999 15 1\n" + r2 + r3 + r4,
         ", row 1 (rows counted from the surface): the altitude is -999. km; it must lie from -1. km to 120. km."},
        {"-999 as a middle altitude", head + r1 + r2 + "100 -999 -56 1\n" + r4,
         ", row 3 (rows counted from the surface): the altitude is -999. km"},
        {"an altitude above the model", head + r1 + r2 + r3 + "10 130 -46 1\n",
         ", row 4 (rows counted from the surface): the altitude is 130. km"},
        {"a layer 3 times too thick", head + r1 + r2 + "100 38.7 -56 1\n" + "10 55 -46 1\n",
         ", row 3 (rows counted from the surface): the altitude step from the row before, 33.2"},
        {"a layer 3 times too thin", head + r1 + r2 + "100 9.2 -56 1\n" + r4,
         ", row 3 (rows counted from the surface): the altitude step from the row before, 3.6"},
        {"a temperature of 1e300 deg C", head + r1 + "500 5.5 1e300 1\n" + r3 + r4,
         ", row 2 (rows counted from the surface): the temperature is 1.E+300 deg C; it must lie from 5. K up to "
         "10000. K."},
        {"a temperature of 10000 K", head + r1 + r2 + "100 16 9726.85 1\n" + r4,
         ", row 3 (rows counted from the surface): the temperature is 9726.85 deg C"},
        {"1e6 DU/km", head + r1 + "500 5.5 -20 1e6\n" + r3 + r4,
         ", row 2 (rows counted from the surface): the ozone density is 1000.0000474974513 atm-cm/km (converted from "
         "the file's unit); it must lie from 0 to 1. atm-cm/km (1000 DU/km)."},
        {"1e6 mPa", "title\n0.3\nmPa\n" + r1 + "500 5.5 -20 1e6\n" + r3 + r4,
         ", row 2 (rows counted from the surface): the ozone density is 1064."},
        // 1e6 molecules per cm^3 is a real, tiny density: 1e18 is some 1e5
        // times the densest ozone ever measured
        {"1e18 cm-3", "title\n0.3\ncm-3\n" + r1 + "500 5.5 -20 1e18\n" + r3 + r4,
         ", row 2 (rows counted from the surface): the ozone density is 3721.8"},
        {"a density infinite once converted", "title\n0.3\ncm-3\n" + r1 + r2 + r3 + "10 31 -46 1e305\n",
         ", row 4 (rows counted from the surface): the ozone density is +Inf atm-cm/km"},
        {"a surface pressure of 1e300 hPa", head + "1e300 0 15 1\n" + r2 + r3 + r4,
         ", row 1 (rows counted from the surface): the pressure is 1.E+300 hPa; it must lie above 0 and at most 1100. "
         "hPa."},
        {"a pressure of 1e300 hPa above", head + r1 + r2 + r3 + "1e300 31 -46 1\n",
         ", row 4 (rows counted from the surface): the pressure is 1.E+300 hPa"},
        {"a total of 1e300", "title\n1e300\nDU/km\n" + r1 + r2 + r3 + r4,
         ": the total ozone on its second line is 1.E+300 atm-cm; it must lie from 0 to 1. atm-cm."},
        {"a total of 1.001 atm-cm", "title\n1.001\nDU/km\n" + r1 + r2 + r3 + r4,
         ": the total ozone on its second line is 1.001 atm-cm"},
    };
    for (const Case& c : cases) {
        const Read r = read_profile(c.text);
        EXPECT_EQ(1, r.status) << c.what << "\n" << r.out;
        EXPECT_NE(std::string::npos, r.out.find(" rdprof. The user profile user.prf" + std::string(c.says)))
            << c.what << "\n" << r.out;
        EXPECT_NE(std::string::npos, r.out.find("\n rdprof. will stop now \n")) << c.what;
    }
    // NaN or Inf written in the file is no number: an unreadable value,
    // named by its file and line (status 2)
    for (const char* bad : {"nan", "inf"}) {
        const Read r = read_profile(head + r1 + "500 5.5 " + bad + " 1\n" + r3 + r4);
        EXPECT_EQ(2, r.status) << bad;
        EXPECT_NE(std::string::npos, r.err.find("file user.prf, line 5\n")) << bad << "\n" << r.err;
    }
}

// Real soundings pass the hydrostatic test with a wide margin: the example
// profile (the deck's atmosphere on its 101 levels, gravity falling off with
// height) and a balloon sonde reporting every 100 m, rounded as sondes report
// (0.01 hPa, 1 m, 0.1 deg C, 0.01 mPa), where a layer near its top holds a
// pressure step of 0.17 hPa.
TEST(Rdprof, RealSoundingsPassTheHydrostaticTest) {
    const Read example = read_profile(test::slurp(std::string(VESKAL_EXAMPLES) + "/user.prf"));
    EXPECT_EQ(-1, example.status) << example.out;
    EXPECT_EQ(101, example.nuser);

    // km/K, R/(M g0) of dry air (CODATA gas constant, M = 28.9644 g/mol,
    // g0 = 9.80665 m/s^2), and the Earth's mean radius
    const double hydrostatic = 8.314462618 / (28.9644 * 9.80665);
    const double radius = 6371.0;
    // deg C: a surface inversion of 10 K/km up to 0.5 km, 6.5 K/km cooling
    // to the tropopause at 11 km, isothermal to 20 km, 1 K/km warming above
    auto temperature = [](double z) {
        if (z < 0.5) return 5.0 + 10.0 * z;
        if (z < 11.0) return 10.0 - 6.5 * (z - 0.5);
        if (z < 20.0) return -58.25;
        return -58.25 + (z - 20.0);
    };
    std::string text = "sonde every 100 m\n0.3\np (hPa) z (km) T (C) ozone (mPa)\n";
    double lnp = std::log(1005.0);
    const int substeps = 20;
    for (int k = 0; k < muser; ++k) {
        const double z = 0.1 * k;
        const double ozone = 2.0 + 13.0 * std::exp(-std::pow((z - 24.0) / 6.0, 2));
        char row[120];
        std::snprintf(row, sizeof row, "%.2f %.3f %.1f %.2f\n", std::exp(lnp), z, temperature(z), ozone);
        text += row;
        // d(ln p)/dz = -1 / (R/(M g0) T (1 + z/r)^2), midpoint rule over the next 100 m
        for (int j = 0; j < substeps; ++j) {
            const double zm = z + 0.1 * (j + 0.5) / substeps;
            const double g = 1.0 + zm / radius;
            lnp -= (0.1 / substeps) / (hydrostatic * (temperature(zm) + 273.15) * g * g);
        }
    }
    const Read sonde = read_profile(text);
    EXPECT_EQ(-1, sonde.status) << sonde.out;
    EXPECT_EQ(muser, sonde.nuser);
    EXPECT_NEAR(29.9, sonde.z[0], 1e-12);
}

// The example profile with the value in `column` (0 pressure, 1 altitude,
// 2 temperature, 3 ozone) of line `line` left out
std::string example_without(int line, int column) {
    std::vector<std::string> lines = test::file_lines(std::string(VESKAL_EXAMPLES) + "/user.prf");
    std::istringstream in(lines.at(std::size_t(line - 1)));
    std::string row, value;
    for (int c = 0; in >> value; ++c)
        if (c != column) row += value + " ";
    lines[std::size_t(line - 1)] = row;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// A row lies on one line. The end of its line or of the file inside a row
// ends the run (status 2) with the file and the row's line named, instead of
// taking the next row's values into it (the surface row without its ozone
// took the next pressure as 903 DU/km, a row at 28.8 km without its
// temperature its ozone as 285 K, each losing the next row) or dropping the
// row. Blank lines after the last complete row, or no line feed after it,
// are the normal end.
TEST(Rdprof, RowCutShortByTheEndOfItsLineOrTheFileEndsTheRun) {
    const std::string head = "title\n0.3\nDU/km\n";
    const std::string rows = rows_with_ozone(1.0);  // lines 4 to 7
    std::string full = head;
    for (int k = 0; k < muser; ++k) full += std::to_string(1000.0 - 3.0 * k) + " " + std::to_string(0.03 * k) + " 0 1\n";
    struct Case {
        const char* what;
        std::string text;
        int line;  // line named; 0 when the file is read whole
    };
    const Case cases[] = {
        {"the example's surface row without its ozone", example_without(4, 3), 4},
        {"the example's row at 28.8 km without its temperature", example_without(41, 2), 41},
        {"a row split over two lines", head + "1000 0 15 1\n500 5.5\n -20 1\n100 16 -56 1\n10 31 -46 1\n", 5},
        {"two values at the end", head + rows + "5 36", 8},
        {"three values and a line feed", head + rows + "5 36 -40\n", 8},
        {"a row begun, then blank lines", head + rows + "5 36\n\n  \n", 8},
        {"the only row", head + "1000 0", 4},
        {"a row cut short past the capacity", full + "1 9", muser + 4},
        {"blank lines after the last row", head + rows + "\n  \n", 0},
        {"no line feed after the last row", head + rows.substr(0, rows.size() - 1), 0},
    };
    for (const Case& c : cases) {
        const Read r = read_profile(c.text);
        if (c.line == 0) {
            EXPECT_EQ(-1, r.status) << c.what << "\n" << r.out;
            EXPECT_EQ(4, r.nuser) << c.what;
            continue;
        }
        EXPECT_EQ(2, r.status) << c.what << "\n" << r.out;
        EXPECT_NE(std::string::npos, r.err.find("file user.prf, line " + std::to_string(c.line) + "\n")) << c.what
                                                                                                        << "\n" << r.err;
        EXPECT_NE(std::string::npos, r.err.find("cut short")) << c.what << "\n" << r.err;
    }
}

// The example profile with line `line` replaced by `text`
std::string example_with_line(int line, const std::string& text) {
    std::vector<std::string> lines = test::file_lines(std::string(VESKAL_EXAMPLES) + "/user.prf");
    lines.at(std::size_t(line - 1)) = text;
    std::string file;
    for (const std::string& l : lines) file += l + "\n";
    return file;
}

// A null value, the empty field a spreadsheet writes for a missing
// measurement, is a missing value: the run ends (status 2) with the file and
// the line named, as for a row cut short. Read as a free-format null it left
// the value as it was: the surface row's ozone uninitialised (atm_user.out
// changed from run to run), a later row's temperature that of the row below.
TEST(Rdprof, NullValueInARowOrTheTotalEndsTheRun) {
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* cause;
    };
    const Case cases[] = {
        {"the surface row's ozone an empty field", example_with_line(4, "1.0132500e+03    0.00000   13.2750 ,,"), 4,
         "lacks value 4 of its 4: its line holds a null value"},
        {"the 28.8 km row's temperature an empty field",
         example_with_line(41, "1.4312536e+01,28.78836,,1.2077671e+01"), 41,
         "lacks value 3 of its 4: its line holds a null value"},
        {"the surface row's pressure an empty field", example_with_line(4, ",0.00000,13.2750,3.0323035e+00"), 4,
         "lacks value 1 of its 4: its line holds a null value"},
        {"a slash before the 28.8 km row's ozone", example_with_line(41, "1.4312536e+01 28.78836 -48.4314 /"), 41,
         "lacks value 4 of its 4: a slash ends its line"},
        {"two null values written 2*", example_with_line(4, "1.0132500e+03 0.00000 2*"), 4,
         "lacks value 3 of its 4: its line holds null values"},
        {"the total ozone an empty field", example_with_line(2, ",     total ozone (atm-cm)"), 2,
         "lacks value 1 of its 1: its line holds a null value"},
    };
    for (const Case& c : cases) {
        const Read r = read_profile(c.text);
        EXPECT_EQ(2, r.status) << c.what << "\n" << r.out;
        EXPECT_NE(std::string::npos, r.err.find("file user.prf, line " + std::to_string(c.line) + "\n")) << c.what
                                                                                                        << "\n" << r.err;
        EXPECT_NE(std::string::npos, r.err.find(c.cause)) << c.what << "\n" << r.err;
    }
}

}  // namespace
}  // namespace veskal
