// Lines laid out by format texts: the fields of every edit descriptor, exact
// rounding, format control (reversion, slashes, positioning, literals) and the
// failures of a format text.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <limits>
#include <sstream>
#include <vector>

#include "io/format.h"
#include "io/io.h"

namespace veskal {
namespace {

// What a write to standard output puts there.
template <class... A>
std::string written(std::string_view fmt, const A&... items) {
    std::ostringstream out, err;
    Io io(out, err);
    io.write(6, fmt, items...);
    return out.str();
}

constexpr double inf = std::numeric_limits<double>::infinity();

struct FieldCase {
    const char* fmt;
    double value;
    const char* field;  // the line without its line feed
};

TEST(FormatText, RealFieldsAreRoundedFromTheExactValue) {
    const FieldCase cases[] = {
        // Exponent forms and the dropped leading zero.
        {"(e10.3)", 0.125, " 0.125E+00"},
        {"(e9.3)", -0.125, "-.125E+00"},
        {"(e8.3)", -0.125, "********"},
        {"(e9.3)", -0.5, "-.500E+00"},
        {"(d12.6)", 0.5, "0.500000D+00"},
        {"(d12.6)", -0.5, "-.500000D+00"},
        {"(1pe12.4)", 0.0, "  0.0000E+00"},
        {"(e12.4)", 0.0, "  0.0000E+00"},
        {"(1pe10.4)", 12.5, "1.2500E+01"},
        {"(1pe11.3e3)", 0.25, " 2.500E-001"},
        {"(1pd12.4)", -12.5, " -1.2500D+01"},
        // Scale factors: k digits before the point, or -k zeros after it.
        {"(-1pe12.4)", 12.5, "  0.0125E+03"},
        {"(5pe12.4)", 12.5, "  12500.E-03"},
        {"(6pe12.4)", 12.5, "************"},
        {"(-4pe12.4)", 12.5, "************"},
        // Exponents of three digits lose their letter; Ee fixes the digits.
        {"(e12.4)", 1e100, "  0.1000+101"},
        {"(e12.4)", 1e-100, "  0.1000E-99"},
        {"(e12.4)", 1e-101, "  0.1000-100"},
        {"(e12.4)", 1e-310, "  0.1000-309"},
        {"(1pe12.4e1)", 12.5, "   1.2500E+1"},
        {"(e10.3e1)", 1e10, "**********"},
        {"(e12.4)", 2.2250740426106379e-318, "  0.2225-317"},
        // Fixed forms.
        {"(f4.1)", 123.0, "****"},
        {"(f3.1)", -0.01, "-.0"},
        {"(f4.1)", -0.01, "-0.0"},
        {"(f2.1)", -0.01, ".0"},
        {"(f4.3)", 0.5, ".500"},
        {"(f4.2)", -0.5, "-.50"},
        {"(f5.0)", 123.0, " 123."},
        {"(f7.2)", 31.5, "  31.50"},
        {"(f10.2)", 1e300, "**********"},
        {"(f5.2)", 9.999, "10.00"},
        // Exact ties go to the even digit; other values round from their
        // exact binary value (0.045 and 1.005 lie just below the tie).
        {"(f5.2)", 0.125, " 0.12"},
        {"(f5.2)", 0.375, " 0.38"},
        {"(f4.0)", 2.5, "  2."},
        {"(f4.0)", 3.5, "  4."},
        {"(e10.2)", 0.125, "  0.12E+00"},
        {"(f5.2)", 0.045, " 0.04"},
        {"(f5.2)", 1.005, " 1.00"},
        {"(e10.3)", 0.99996, " 0.100E+01"},
        {"(f22.20)", 0.1, "0.10000000000000000555"},
        // Values that are no number.
        {"(f8.2)", std::nan(""), "     NaN"},
        {"(e10.3)", inf, "      +Inf"},
        {"(1pe10.3)", -inf, "      -Inf"},
        {"(f3.1)", -inf, "***"},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(std::string(c.field) + "\n", written(c.fmt, c.value)) << c.fmt << " " << c.value;
}

// The digits of the fixed and exponent fields come from exact integer
// arithmetic where the value allows it: they must be those of the general
// correctly rounded conversion, for every value, and above all for exact
// ties (k + 1/2 units of the last digit, which go to the even digit) and for
// values whose rounding carries into a new leading digit.
TEST(FormatDigits, AreThoseOfTheGeneralConversion) {
    std::vector<double> values = {0.0, 0.5, 1.5, 2.5, 0.125, 0.375, 9.5, 99.95, 0.9999995, 9.9996, 999.9995,
                                  1e-300, 5e-324, 1e300, 1.7976931348623157e308, 123456789012345678.0};
    // Exact ties at every number of decimals up to 20: odd multiples of 2^-j
    for (int j = 1; j <= 20; ++j)
        for (int k = 1; k < 64; k += 2) values.push_back(std::ldexp(double(k), -j));
    // Random values over the whole range of magnitudes the files print, and beyond
    std::mt19937_64 gen(20261214);
    std::uniform_int_distribution<std::uint64_t> fraction(0, (std::uint64_t(1) << 52) - 1);
    std::uniform_int_distribution<int> exponent(1023 - 140, 1023 + 140);
    for (int n = 0; n < 20000; ++n)
        values.push_back(std::bit_cast<double>(fraction(gen) | (std::uint64_t(exponent(gen)) << 52)));

    char fast[1200], general[1200];
    for (double a : values) {
        for (int d = 0; d <= 21; ++d) {
            const std::string_view f(fast, fmt::fixed_digits(a, d, fast, sizeof fast));
            auto r = std::to_chars(general, general + sizeof general, a, std::chars_format::fixed, d);
            ASSERT_EQ(std::string_view(general, std::size_t(r.ptr - general)), f) << a << " fixed " << d;
        }
        if (a == 0.0) continue;
        for (int sig = 1; sig <= 20; ++sig) {
            int x = 0;
            fmt::scientific_digits(a, sig, fast, sizeof fast, x);
            auto r = std::to_chars(general, general + sizeof general, a, std::chars_format::scientific, sig - 1);
            std::string expect(general, std::size_t(r.ptr - general));
            const std::size_t e = expect.find('e');
            const int ex = std::stoi(expect.substr(e + 1));
            expect = expect.substr(0, e);
            if (sig > 1) expect.erase(1, 1);
            ASSERT_EQ(expect, std::string_view(fast, std::size_t(sig))) << a << " digits " << sig;
            ASSERT_EQ(ex, x) << a << " digits " << sig;
        }
    }
}

TEST(FormatText, IntegerLogicalAndTextFields) {
    EXPECT_EQ("**\n", written("(i2)", 100));
    EXPECT_EQ("  -42    0\n", written("(i5,i5)", -42, 0));
    EXPECT_EQ("-2147483648\n", written("(i11)", std::numeric_limits<int>::min()));
    EXPECT_EQ("  TF\n", written("(l3,l1)", true, false));
    EXPECT_EQ("   ab|ab|abc\n", written("(a5,'|',a2,'|',a)", "ab", "abcd", "abc"));
    // A fixed-length text written with A is the whole text, trailing blanks included.
    EXPECT_EQ("PRFNAM = PROF1   \n", written("('PRFNAM = ',a)", FText<8>("PROF1")));
    // Single-precision items are written from their exact value.
    EXPECT_EQ("  0.100000 0.1000000015\n", written("(f10.6,1x,f12.10)", 0.1f, 0.1f));
}

// A line of the flux text file: every kind of real field side by side, 73 characters.
TEST(FormatText, FluxRowByteForByte) {
    const std::string line = written("(f8.2,f5.1,1PE9.2,1PE11.3E3,1P4E10.3)", 31.5, 30.0, 1.0, 0.25, 0.5, 0.001,
                                     12.5, 0.0625);
    EXPECT_EQ("   31.50 30.0 1.00E+00 2.500E-001 5.000E-01 1.000E-03 1.250E+01 6.250E-02\n", line);
    EXPECT_EQ(73u + 1u, line.size());
}

struct ControlCase {
    const char* what;
    std::function<void(Io&)> write;
    const char* lines;
};

TEST(FormatText, FormatControl) {
    const std::vector<double> twelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<double> three = {0.5, 0.5, 0.5};
    const std::vector<double> rows = {1, 2, 3, 4};
    const ControlCase cases[] = {
        {"items outlast a text without groups: the whole text again, leading literals too",
         [&](Io& io) { io.write(6, "(' sza',t12,10f7.2)", std::span<const double>(twelve)); },
         " sza          1.00   2.00   3.00   4.00   5.00   6.00   7.00   8.00   9.00  10.00\n"
         " sza         11.00  12.00\n"},
        {"no items: literals up to the first descriptor that needs one",
         [](Io& io) { io.write(6, "(' sza',t12,10f7.2)"); }, " sza\n"},
        {"items outlast a text ending in a group: only that group, one line per pass",
         [](Io& io) { io.write(6, "(' head',i3/(1x,i5,3x,d12.6))", 7, 1, 0.5, 2, -0.25, 3, 1.0); },
         " head  7\n     1   0.500000D+00\n     2   -.250000D+00\n     3   0.100000D+01\n"},
        {"the group is used again with its repeat count",
         [](Io& io) { io.write(6, "('x',2(i2,/))", 1, 2, 3, 4, 5); }, "x 1\n 2\n\n 3\n 4\n\n 5\n\n"},
        {"a group ending in a slash leaves an empty line after every row",
         [&](Io& io) { io.write(6, "((i3,1x,2(1x,1pe10.3)/))", 1, 0.5, 0.25, 2, 12.5, 1e-3); },
         "  1   5.000E-01  2.500E-01\n\n  2   1.250E+01  1.000E-03\n\n"},
        {"the scale factor in force carries over to the repeated text",
         [&](Io& io) { io.write(6, "(e10.3,1pe10.3)", std::span<const double>(three)); },
         " 0.500E+00 5.000E-01\n 5.000E-01\n"},
        {"0P ends a scale factor",
         [](Io& io) { io.write(6, "(1pe10.3,0pe10.3)", 0.5, 0.5); }, " 5.000E-01 0.500E+00\n"},
        {"literals after the last item are still written",
         [](Io& io) {
             io.write(6,
                      "('wavelength = ',f10.2,'  Total Intensity = ',1pe12.4,/,    '   Solar zenith = ',0pf6.2,"
                      "'   Scan angle = ',f6.2,              '   Azimuth angle = ',f7.2,/,      "
                      "                               'Pressure [atm]   dlogI/dlogPressure')",
                      3105.0, 0.123456, 30.0, 0.0, 90.0);
         },
         "wavelength =    3105.00  Total Intensity =   1.2346E-01\n"
         "   Solar zenith =  30.00   Scan angle =   0.00   Azimuth angle =   90.00\n"
         "Pressure [atm]   dlogI/dlogPressure\n"},
        {"slashes before, between and after the items",
         [](Io& io) { io.write(6, "(//,' ***** Output for wavelength ',f7.2,' *****',//)", 3105.0); },
         "\n\n ***** Output for wavelength 3105.00 *****\n\n\n"},
        {"(//a/)", [](Io& io) { io.write(6, "(//a/)", "The logical switches are:"); },
         "\n\nThe logical switches are:\n\n"},
        {"a text of one slash", [](Io& io) { io.write(6, "(/ )"); }, "\n\n"},
        {"k slashes between two items leave k - 1 empty lines",
         [](Io& io) { io.write(6, "(i1,///,i1)", 1, 2); }, "1\n\n\n2\n"},
        {"T to a column, X at the end does not lengthen the line",
         [](Io& io) { io.write(6, "(5x,a,t25,l5,3x)", "lsphout", true); },
         "     lsphout                T\n"},
        {"T back over written columns overwrites them",
         [](Io& io) { io.write(6, "('abcdef',t3,'XY',t10,'Z')"); }, "abXYef   Z\n"},
        {"Hollerith literals hold blanks and commas; a quote doubled inside quotes is one quote",
         [](Io& io) { io.write(6, "(1h1,2(2x,1hh)/1h,/,(1h ,i2,'''',\"\"\"\"))", 1, 2); },
         "1  h  h\n,\n  1'\"\n  2'\"\n"},
        {"a text made only of literals, blanks between its parts ignored",
         [](Io& io) { io.write(6, "(' evalit',' evalrf',          ' expone')"); },
         " evalit evalrf expone\n"},
        {"upper and lower case mean the same",
         [](Io& io) { io.write(6, "(1P2E12.4,1p2e12.4,I3,i3)", 1.0, 2.0, 3.0, 4.0, 5, 6); },
         "  1.0000E+00  2.0000E+00  3.0000E+00  4.0000E+00  5  6\n"},
        {"arrays and scalars mixed, empty arrays give nothing",
         [&](Io& io) {
             const std::vector<int> ints = {2, 3};
             io.write(6, "(i5,9i7)", 1, std::span<const int>(), std::span<const int>(ints));
         },
         "    1      2      3\n"},
    };
    for (const ControlCase& c : cases) {
        std::ostringstream out, err;
        Io io(out, err);
        c.write(io);
        EXPECT_EQ(c.lines, out.str()) << c.what;
        EXPECT_EQ("", err.str()) << c.what;
    }
}

TEST(FormatText, TwoLevelsPerLineTableRevertsToItsLastGroup) {
    // The optical-depth debug table: a heading, then two levels per line.
    std::ostringstream out, err;
    Io io(out, err);
    io.write(6,
             "(//,6hincp1=,i3,5x,5hpnot=,f5.3/1h0,2(2x,1h1,8x,             2htt,12x,3htts,10x,4hdtts,10x,"
             "4hdtsp,7x)//                        (1x,2(i3,4d14.4,4x)))",
             3, 0.5, 1, 0.0, 0.0, 0.0, 0.0, 2, 0.25, 0.5, 1.0, 2.0, 3, 4.0, 8.0, 16.0, 32.0);
    // 2x,1h1,8x,2htt,12x,3htts,10x,4hdtts,10x,4hdtsp,7x twice; the last 7x adds nothing.
    const std::string head = "  1        tt            tts          dtts          dtsp";
    const std::string z = "    0.0000D+00";
    const std::string expected = "\n\nincp1=  3     pnot=0.500\n0" + head + "       " + head + "\n\n" +
                                 "   1" + z + z + z + z + "    " + "  2    0.2500D+00    0.5000D+00    0.1000D+01"
                                 "    0.2000D+01\n"
                                 "   3    0.4000D+01    0.8000D+01    0.1600D+02    0.3200D+02\n";
    EXPECT_EQ(expected, out.str());
}

TEST(FormatText, AFormatTextIsReadOnceAndKept) {
    // The same text written many times gives the same line each time, and
    // a text built anew in other memory is found by its characters.
    std::ostringstream out, err;
    Io io(out, err);
    std::string fmt = "(' davaru. now doing calc for wavelength ',f7.2)";
    for (int i = 0; i < 3; ++i) io.write(6, fmt, 3000.0 + i);
    std::string copy = fmt;
    fmt.assign("(i3)");
    io.write(6, copy, 1.5);
    io.write(6, fmt, 4);
    EXPECT_EQ(
        " davaru. now doing calc for wavelength 3000.00\n davaru. now doing calc for wavelength 3001.00\n"
        " davaru. now doing calc for wavelength 3002.00\n davaru. now doing calc for wavelength    1.50\n  4\n",
        out.str());
}

TEST(FormatText, InternalRecordIsBlankPaddedAndNeverCut) {
    EXPECT_EQ("gas2.prf", format_record(8, "(a3,i1,a4)", "gas", 2, ".prf"));
    EXPECT_EQ("column12.out  ", format_record(14, "(a6,i2,a4)", "column", 12, ".out"));
    // A name cut to the record would name another file: the run ends instead.
    try {
        format_record(8, "(a6,i2,a4)", "column", 12, ".out");
        FAIL() << "a text longer than its record was cut";
    } catch (const RunStop& s) {
        EXPECT_EQ(2, s.status);
    }
    try {
        format_record(20, "(a/a)", "one", "two");
        FAIL() << "an internal record took two lines";
    } catch (const RunStop& s) {
        EXPECT_EQ(2, s.status);
    }
}

struct BadCase {
    const char* what;
    std::function<void(Io&)> write;
    const char* cause;  // part of the message on standard error
};

TEST(FormatText, FaultsEndTheRunWithStatus2AndNameTheCause) {
    const BadCase cases[] = {
        {"integer under F", [](Io& io) { io.write(6, "(f7.2)", 30); }, "does not suit the edit descriptor F7.2"},
        {"real under I", [](Io& io) { io.write(6, "(i3)", 3.0); }, "does not suit the edit descriptor I3"},
        {"text under E", [](Io& io) { io.write(6, "(1pe10.3e3)", "x"); }, "E10.3E3"},
        {"items but no descriptor", [](Io& io) { io.write(6, "('abc')", 1); }, "no edit descriptor takes"},
        {"unknown descriptor", [](Io& io) { io.write(6, "(q5)", 1); }, "unknown edit descriptor 'q'"},
        {"unclosed quote", [](Io& io) { io.write(6, "('abc)"); }, "not closed"},
        {"missing parenthesis", [](Io& io) { io.write(6, "(i5"); }, "closing parenthesis missing"},
        {"missing decimals", [](Io& io) { io.write(6, "(f7)", 1.0); }, "'.d' missing"},
        // Even a write that goes to no file reads its format text.
        {"bad text on a stream with no file", [](Io& io) { io.write(33, "(i5,)x", 1); }, "after the closing"},
    };
    for (const BadCase& c : cases) {
        std::ostringstream out, err;
        Io io(out, err);
        try {
            c.write(io);
            ADD_FAILURE() << c.what << ": no stop";
        } catch (const RunStop& s) {
            EXPECT_EQ(2, s.status) << c.what;
        }
        EXPECT_NE(std::string::npos, err.str().find(c.cause)) << c.what << ": " << err.str();
        EXPECT_NE(std::string::npos, err.str().find("format_test.cpp")) << c.what << ": " << err.str();
    }
}

}  // namespace
}  // namespace veskal
