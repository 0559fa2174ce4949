#include "atmosphere/rdprof.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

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
        for (double p : {1000.0, 500.0, 100.0, 10.0}) s << p << " " << 0.01 * (1000.0 - p) << " 0 " << c.value << "\n";
        const Read r = read_profile(s.str());
        ASSERT_EQ(-1, r.status) << c.heading << "\n" << r.out;
        EXPECT_EQ(" The units for OZ in the user.prf file is " + std::to_string(c.code) + "\n", r.out) << c.heading;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.expected, r.o3[i], unit_constants * c.expected) << c.heading;
    }
}

TEST(Rdprof, RowsReversedTopFirstAndConverted) {
    // Five rows: values split over lines, commas, a fifth value and a comment
    // after a row's last value ignored, a blank line passed over.
    const Read r = read_profile(
        "My sonde of today, a title longer than forty characters\n"
        "0.3125 total ozone\n"
        "height z, DU/km\n"
        "1013.25 0.0 15.0 1.0\n"
        "506.625, 5.5, -20.0, 2.0 99 extra\n"
        "\n"
        "101.325 16.0\n"
        "  -56.5 3.0\n"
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
        for (int k = 0; k < rows; ++k) s << 1000.0 - 3.0 * k << " " << 0.03 * k << " 0 1\n";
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
         "user.prf: the total ozone on its second line is negative."},
        {"negative ozone", head + "1000 0 15 1\n500 5.5 -20 1\n100 16 -56 -0.5\n10 31 -46 1\n",
         "user.prf, row 3 (rows counted from the surface): the ozone value is negative."},
        {"zero pressure", head + "1000 0 15 1\n500 5.5 -20 1\n100 16 -56 1\n0 31 -46 1\n",
         "row 4 (rows counted from the surface): the pressure is 0 or less."},
        {"missing temperature", head + "1000 0 15 1\n500 5.5 -999 1\n100 16 -56 1\n10 31 -46 1\n",
         "row 2 (rows counted from the surface): the temperature is 0 K or less."},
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

// The end of the file inside a row ends the run (status 2) with the file and
// the line named, instead of dropping the row: its level would be missing
// from the profile without a word. Blank lines after the last complete row,
// or no line feed after it, are the normal end.
TEST(Rdprof, RowCutShortByTheEndOfTheFileEndsTheRun) {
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
        {"two values at the end", head + rows + "5 36", 8},
        {"three values and a line feed", head + rows + "5 36 -40\n", 8},
        {"a row begun, then blank lines", head + rows + "5 36\n\n  \n", 10},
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

}  // namespace
}  // namespace veskal
