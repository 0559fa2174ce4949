#include "atmosphere/getgascoe.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace veskal {
namespace {

namespace fs = std::filesystem;

// A straight line between two records: a few units in the last place
constexpr double rounding = 1e-15;

// Gas 2: one coefficient per record, its first line a record.
const char* const one_coefficient =
    "3000.0 2.0e-20\n"
    "3010.0 4.0e-20\n"
    "3030.0 1.0e-20\n";
// Gas 3: the quadratic form. Its second line is a heading even though it
// reads as a record: were it read, 2995 A would lie inside the table.
const char* const three_coefficients =
    "QUADRATIC COEFFICIENTS of a test gas\n"
    "2990.0 9.0e-20 9.0e-23 9.0e-26\n"
    "3000.0 2.0e-20 2.0e-23 3.0e-26\n"
    "3010.0 4.0e-20 4.0e-23 5.0e-26\n";

struct Gases {
    Cgas2 cgas2;
    std::unique_ptr<Gastab> tab = std::make_unique<Gastab>();
    Consts consts;
    std::ostringstream out, err;
    Io io{out, err};

    Gases() {
        cgas2.ngas = 3;
        cgas2.gascoefn(1) = "gas2.coe";
        cgas2.gascoefn(2) = "gas3.coe";
    }
    // Status of the run's end, or -1 when the call returns
    int call(double wavelength) {
        try {
            getgascoe(io, cgas2, *tab, consts, wavelength, 10);
        } catch (const RunStop& s) {
            return s.status;
        }
        return -1;
    }
    // Gas 2 alone, its coefficient file holding `file`, at 3000 Angstrom
    int call_alone(const std::string& file) {
        test::spit("gas2.coe", file);
        cgas2.ngas = 2;
        return call(3000.0);
    }
};

// The coefficient line: gas, value (cm^2) and value times Loschmidt's number
// 2.686754e19 cm^-3 (held in single precision), worked out by hand
std::string coe_line(int gas, const char* cm2, const char* per_atm_cm) {
    return std::string(" getgas. abs. coe. for gas  ") + char('0' + gas) + " =   " + cm2 + " [cm^2] or   " + per_atm_cm +
           " [1/atm-cm]";
}
std::string outside(int gas) {
    return std::string(" getgascoe. wavelength not in absorption coef. data set for gas  ") + char('0' + gas);
}

// At a record, between two, and outside the table, for either form of file:
// the coefficients and every line printed.
TEST(Getgascoe, InterpolatesBetweenItsRecordsAndIsZeroOutside) {
    struct Case {
        double wavelength;
        double gas2;                    // c0 of gas 2 (cm^2)
        std::array<double, 3> gas3;     // c0, c1, c2 of gas 3
        std::vector<std::string> lines;
    };
    const std::string zero = "0.0000E+00";
    const Case cases[] = {
        {3000.0, 2.0e-20, {2.0e-20, 2.0e-23, 3.0e-26},  // the first record of both
         {coe_line(2, "2.0000E-20", "5.3735E-01"), coe_line(3, "2.0000E-20", "5.3735E-01"),
          coe_line(3, "2.0000E-23", "5.3735E-04"), coe_line(3, "3.0000E-26", "8.0603E-07")}},
        {3005.0, 3.0e-20, {3.0e-20, 3.0e-23, 4.0e-26},  // half-way
         {coe_line(2, "3.0000E-20", "8.0603E-01"), coe_line(3, "3.0000E-20", "8.0603E-01"),
          coe_line(3, "3.0000E-23", "8.0603E-04"), coe_line(3, "4.0000E-26", "1.0747E-06")}},
        {3010.0, 4.0e-20, {4.0e-20, 4.0e-23, 5.0e-26},  // the last record of gas 3
         {coe_line(2, "4.0000E-20", "1.0747E+00"), coe_line(3, "4.0000E-20", "1.0747E+00"),
          coe_line(3, "4.0000E-23", "1.0747E-03"), coe_line(3, "5.0000E-26", "1.3434E-06")}},
        {3030.0, 1.0e-20, {0.0, 0.0, 0.0},  // the last record of gas 2, beyond gas 3
         {coe_line(2, "1.0000E-20", "2.6868E-01"), outside(3), coe_line(3, zero.c_str(), zero.c_str()), outside(3),
          coe_line(3, zero.c_str(), zero.c_str()), outside(3), coe_line(3, zero.c_str(), zero.c_str())}},
        {2995.0, 0.0, {0.0, 0.0, 0.0},  // below both (inside the skipped heading of gas 3)
         {outside(2), coe_line(2, zero.c_str(), zero.c_str()), outside(3), coe_line(3, zero.c_str(), zero.c_str()),
          outside(3), coe_line(3, zero.c_str(), zero.c_str()), outside(3), coe_line(3, zero.c_str(), zero.c_str())}},
        {3030.5, 0.0, {0.0, 0.0, 0.0},  // just above gas 2
         {outside(2), coe_line(2, zero.c_str(), zero.c_str()), outside(3), coe_line(3, zero.c_str(), zero.c_str()),
          outside(3), coe_line(3, zero.c_str(), zero.c_str()), outside(3), coe_line(3, zero.c_str(), zero.c_str())}},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        test::spit("gas2.coe", one_coefficient);
        test::spit("gas3.coe", three_coefficients);
        Gases g;
        // A one-coefficient file has no temperature terms, whatever was there
        g.cgas2.gascoe(1, 2) = 7.0;
        g.cgas2.gascoe(1, 3) = 7.0;
        ASSERT_EQ(-1, g.call(c.wavelength)) << g.out.str();
        EXPECT_NEAR(c.gas2, g.cgas2.gascoe(1, 1), rounding * c.gas2) << c.wavelength;
        EXPECT_EQ(0.0, g.cgas2.gascoe(1, 2));
        EXPECT_EQ(0.0, g.cgas2.gascoe(1, 3));
        for (int j = 1; j <= 3; ++j)
            EXPECT_NEAR(c.gas3[std::size_t(j - 1)], g.cgas2.gascoe(2, j), rounding * c.gas3[std::size_t(j - 1)])
                << c.wavelength << " coefficient " << j;
        EXPECT_EQ(c.lines, test::split_lines(g.out.str())) << c.wavelength;
        EXPECT_FALSE(g.io.is_open(10));
    }
}

// The files are read on the first wavelength and kept: every later wavelength
// gets what a fresh read of the files gives, and needs the files no more.
TEST(Getgascoe, KeptTablesGiveWhatAFreshReadGives) {
    test::ScratchDir dir;
    test::spit("gas2.coe", one_coefficient);
    test::spit("gas3.coe", three_coefficients);
    const double waves[] = {2995.0, 3000.0, 3002.5, 3007.0, 3010.0, 3020.0, 3030.0, 3031.0};
    std::vector<Gases> fresh(std::size(waves));
    for (std::size_t k = 0; k < std::size(waves); ++k) ASSERT_EQ(-1, fresh[k].call(waves[k]));

    Gases kept;
    ASSERT_EQ(-1, kept.call(waves[0]));
    std::filesystem::remove("gas2.coe");
    std::filesystem::remove("gas3.coe");
    for (std::size_t k = 1; k < std::size(waves); ++k) {
        kept.out.str("");
        ASSERT_EQ(-1, kept.call(waves[k])) << kept.err.str();
        EXPECT_EQ(fresh[k].out.str(), kept.out.str()) << waves[k];
        for (int g = 1; g <= 2; ++g)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ(fresh[k].cgas2.gascoe(g, j), kept.cgas2.gascoe(g, j)) << waves[k];
    }
}

// A table that cannot be interpolated, or does not fit the working table,
// ends the run with a message naming the file and the record.
TEST(Getgascoe, RefusesATableItCannotInterpolate) {
    std::string long_file;
    for (int k = 1; k <= ngasrec + 1; ++k) long_file += std::to_string(2000.0 + 0.05 * k) + " 1.0e-20\n";
    struct Case {
        const char* what;
        std::string file;
        std::string message;  // "" when the file is accepted
    };
    const Case cases[] = {
        {"one record", "3000.0 1.0e-20\n",
         " getgascoe. The coefficient file gas2.coe of gas 2 holds 1 records; interpolating in wavelength needs at "
         "least 2. will stop now."},
        {"nothing but the headings", "QUADRATIC COEFFICIENTS\nwl c0 c1 c2\n",
         " getgascoe. The coefficient file gas2.coe of gas 2 holds 0 records; interpolating in wavelength needs at "
         "least 2. will stop now."},
        {"equal wavelengths", "3000.0 1.0e-20\n3001.0 2.0e-20\n3001.0 3.0e-20\n",
         " getgascoe. The wavelengths of the coefficient file gas2.coe of gas 2 do not increase at record 3 : 3001. "
         "after 3001. Angstrom. will stop now."},
        {"descending", "3002.0 1.0e-20\n3001.0 2.0e-20\n",
         " getgascoe. The wavelengths of the coefficient file gas2.coe of gas 2 do not increase at record 2 : 3001. "
         "after 3002. Angstrom. will stop now."},
        {"one record too many", long_file,
         " getgascoe. The coefficient file gas2.coe of gas 2 holds more than 20388 records. will stop now."},
        {"as many records as the table holds", long_file.substr(0, long_file.rfind('\n', long_file.size() - 2) + 1),
         ""},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        Gases g;
        const int status = g.call_alone(c.file);
        if (c.message.empty()) {
            EXPECT_EQ(-1, status) << c.what << g.out.str();
            EXPECT_EQ(ngasrec, g.tab->nrec(1)) << c.what;
        } else {
            EXPECT_EQ(1, status) << c.what;
            EXPECT_EQ(c.message + "\n", g.out.str()) << c.what;
        }
    }
}

// A coefficient no cross-section can have ends the run with the file and the
// line named: c0 below 0 (negative absorption) or above 1e-10 cm^2 (the
// strongest molecular cross-sections are near 1e-16), c1 or c2 beyond
// +-1e-10. Negative temperature coefficients are physical and pass. Records
// of two numbers under a QUADRATIC COEFFICIENTS heading (here the example's
// own file) are read four numbers at a time and put the second wavelength in
// c1: refused at the line that holds it.
TEST(Getgascoe, RefusesACoefficientNoCrossSectionHas) {
    const std::string quadratic = "QUADRATIC COEFFICIENTS\nwl c0 c1 c2\n";
    const std::string stop_now = " getgascoe. will stop now.";
    const std::string four_numbers =
        " getgascoe. Its first line holds QUADRATIC COEFFICIENTS: each record is the wavelength, c0, c1 and c2.";
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> lines;  // empty: accepted
    };
    const Case cases[] = {
        {"negative c0", "3000.0 2.0e-20\n3010.0 -4.0e-20\n3030.0 1.0e-20\n",
         {" getgascoe. Line 2 of the coefficient file gas2.coe of gas 2 holds c0 = -4.E-20 cm^2: a cross-section "
          "lies from 0 to 1.E-10 cm^2",
          stop_now}},
        {"c0 above the bound", "3000.0 2.0e-20\n3010.0 2.0e-9\n",
         {" getgascoe. Line 2 of the coefficient file gas2.coe of gas 2 holds c0 = 2.E-9 cm^2: a cross-section "
          "lies from 0 to 1.E-10 cm^2",
          stop_now}},
        {"negative c0 of the quadratic form", quadratic + "3000.0 2.0e-20 0 0\n3010.0 -1.0e-25 1e-22 0\n",
         {" getgascoe. Line 4 of the coefficient file gas2.coe of gas 2 holds c0 = -1.E-25 cm^2: a cross-section "
          "lies from 0 to 1.E-10 cm^2",
          stop_now}},
        {"c2 beyond the bound", quadratic + "3000.0 2.0e-20 1e-23 -2e-10\n3010.0 1.0e-20 0 0\n",
         {" getgascoe. Line 3 of the coefficient file gas2.coe of gas 2 holds c2 = -2.E-10 cm^2/K^2: a temperature "
          "coefficient lies within +- 1.E-10 cm^2/K^2",
          four_numbers, stop_now}},
        {"the bounds themselves and negative temperature terms",
         quadratic + "3000.0 0 -1e-10 1e-10\n3010.0 1e-10 -3e-23 -4e-26\n", {}},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        Gases g;
        const int status = g.call_alone(c.file);
        if (c.lines.empty()) {
            EXPECT_EQ(-1, status) << c.what << g.out.str();
            continue;
        }
        EXPECT_EQ(1, status) << c.what;
        EXPECT_EQ(c.lines, test::split_lines(g.out.str())) << c.what;
    }

    // A value that is no number is refused by the reader itself, naming the
    // file and the line (an unreadable value: status 2)
    test::ScratchDir dir;
    Gases g;
    EXPECT_EQ(2, g.call_alone("3000.0 2.0e-20\n3010.0 NaN\n"));
    EXPECT_NE(std::string::npos, g.err.str().find("file gas2.coe, line 2\n")) << g.err.str();
    EXPECT_NE(std::string::npos, g.err.str().find("'NaN'")) << g.err.str();
}

// A record lies on one line. The end of its line or of the file inside a
// record ends the run (status 2) with the file and the record's line named,
// instead of taking the next record's wavelength as a coefficient or taking
// the table as ending before it: the end of the spectrum would be lost
// without a word. Blank lines after the last record are the normal end.
TEST(Getgascoe, RecordCutShortByTheEndOfItsLineOrTheFileEndsTheRun) {
    struct Case {
        const char* what;
        std::string file;
        int line;  // line named; 0 when the table is read whole
    };
    const Case cases[] = {
        {"a wavelength without its coefficient", std::string(one_coefficient) + "3040.0\n", 4},
        {"a wavelength without its coefficient inside the table", "3000.0 2.0e-20\n3010.0\n3030.0 1.0e-20\n", 2},
        {"a quadratic record without c2", std::string(three_coefficients) + "3020.0 1.0e-20 1.0e-23", 5},
        {"a quadratic record split over lines, then blank lines",
         std::string(three_coefficients) + "3020.0 1.0e-20\n1.0e-23\n\n", 5},
        // Read on from the next lines, every other wavelength was c1
        {"a quadratic heading over records of two numbers",
         "QUADRATIC COEFFICIENTS\nwavelength c0\n" + test::slurp(fs::path(VESKAL_TEST_DATA) / "gases" / "gas2.coe"), 3},
        {"blank lines after the last record", std::string(one_coefficient) + "\n  \n", 0},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        Gases g;
        const int status = g.call_alone(c.file);
        if (c.line == 0) {
            EXPECT_EQ(-1, status) << c.what << g.out.str();
            EXPECT_EQ(3, g.tab->nrec(1)) << c.what;
            continue;
        }
        EXPECT_EQ(2, status) << c.what << g.out.str();
        const std::string err = g.err.str();
        EXPECT_NE(std::string::npos, err.find("file gas2.coe, line " + std::to_string(c.line) + "\n")) << c.what
                                                                                                      << "\n" << err;
        EXPECT_NE(std::string::npos, err.find("cut short")) << c.what << "\n" << err;
    }
}

// A null value (an empty field, a slash before the record's end) is a
// missing value: the run ends (status 2) with the file and the line named,
// instead of the cross-section taking the 0 it started from.
TEST(Getgascoe, NullValueInARecordEndsTheRun) {
    struct Case {
        const char* what;
        std::string file;
        int line;
        const char* cause;
    };
    const Case cases[] = {
        {"c0 an empty field", "3000.0 2.0e-20\n3010.0,,\n3030.0 1.0e-20\n", 2,
         "lacks value 2 of its 2: its line holds a null value"},
        {"a slash after the wavelength", "3000.0 2.0e-20\n3010.0 /\n3030.0 1.0e-20\n", 2,
         "lacks value 2 of its 2: a slash ends its line"},
        {"the wavelength an empty field", "3000.0 2.0e-20\n,4.0e-20\n3030.0 1.0e-20\n", 2,
         "lacks value 1 of its 2: its line holds a null value"},
        {"a quadratic record's c1 an empty field", std::string(three_coefficients) + "3020.0, 1.0e-20,, 1.0e-25\n", 5,
         "lacks value 3 of its 4: its line holds a null value"},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        Gases g;
        EXPECT_EQ(2, g.call_alone(c.file)) << c.what << g.out.str();
        const std::string err = g.err.str();
        EXPECT_NE(std::string::npos, err.find("file gas2.coe, line " + std::to_string(c.line) + "\n")) << c.what
                                                                                                      << "\n" << err;
        EXPECT_NE(std::string::npos, err.find(c.cause)) << c.what << "\n" << err;
    }
}

}  // namespace
}  // namespace veskal
