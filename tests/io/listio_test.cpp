// Free-format lines: the writer of messages and echoes, the reader of numbers
// from files and internal records.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

#include "io/io.h"
#include "support/scratch.h"

namespace veskal {
namespace {

template <class... A>
std::string printed(const A&... items) {
    std::ostringstream out, err;
    Io io(out, err);
    io.print(6, items...);
    return out.str();
}

struct RealCase {
    double value;
    const char* text;
};

TEST(FreeFormatWrite, RealsTakeTheShortestDigitsThatReadBack) {
    const RealCase cases[] = {
        {0.1, "0.1"},
        {0.25, "0.25"},
        {0.001, "0.001"},
        {273.15, "273.15"},
        {12.5, "12.5"},
        {1.0, "1."},
        {100.0, "100."},
        {0.0, "0."},
        {-0.0, "-0."},
        {-3.5, "-3.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e6, "1000000."},
        {1234567.0, "1234567."},
        {1e7, "1.E+7"},
        {1.5e7, "1.5E+7"},
        {12345678.0, "1.2345678E+7"},
        {2.5e9, "2.5E+9"},
        {1e-6, "0.000001"},
        {1.234e-6, "0.000001234"},
        {1e-7, "1.E-7"},
        {-2.5e-12, "-2.5E-12"},
        {1e300, "1.E+300"},
        {5e-324, "5.E-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "+Inf"},
        {-std::numeric_limits<double>::infinity(), "-Inf"},
    };
    for (const RealCase& c : cases) EXPECT_EQ(std::string(" ") + c.text + "\n", printed(c.value)) << c.value;
    // Single-precision items: the shortest digits of the float itself.
    EXPECT_EQ(" 0.1 0.33333334 1.E+7 0.10000000149011612\n", printed(0.1f, 1.0f / 3.0f, 1e7f, double(0.1f)));
}

TEST(FreeFormatWrite, ItemsAreSeparatedByOneBlankAndTextsJoin) {
    EXPECT_EQ(" x = -3 0.1\n", printed("x =", -3, 0.1));
    EXPECT_EQ(" 1.E-7\n", printed(1.0e-7));
    EXPECT_EQ(" 1.E+7\n", printed(1.0e7));
    EXPECT_EQ(" 1000000.\n", printed(1.0e6));
    // Two texts in a row form one run of characters, trailing blanks included.
    EXPECT_EQ(" davaru. This is VESKAL version:$Revision: 2.24 $             \n",
              printed("davaru. This is VESKAL version:", FText<30>("$Revision: 2.24 $")));
    EXPECT_EQ(" ab 1 cd T F\n", printed("a", "b", 1, "c", "d", true, false));
    const std::array<int, 3> a = {1, -2, 3};
    EXPECT_EQ(" jprint = 1 -2 3 end\n", printed("jprint =", std::span<const int>(a), "end"));
    // One empty text item: a line holding the leading blank; no item at all: an empty line.
    EXPECT_EQ(" \n", printed(""));
    EXPECT_EQ("\n", printed());
    EXPECT_EQ("\n", printed(std::span<const int>()));
}

// --- reads ------------------------------------------------------------------------

// Reads `text` as the file "in" on stream 22 through `read`, which returns what it found.
std::string read_file(const std::string& text, const std::function<std::string(Io&)>& read) {
    test::ScratchDir dir;
    test::spit("in", text);
    std::ostringstream out, err;
    Io io(out, err);
    io.open(22, "in", Status::old);
    return read(io);
}

std::string ints(std::span<const int> v) {
    std::string s;
    for (int x : v) s += std::to_string(x) + " ";
    return s;
}

struct ReadCase {
    const char* input;
    const char* ints;  // the three items after the read (each starts at 7), then the next read's value
};

TEST(FreeFormatRead, SeparatorsNullsRepeatsAndSlash) {
    const ReadCase cases[] = {
        {"1 2\n3\n9\n", "1 2 3 9 "},             // a read takes as many lines as it needs
        {"1,\t2 , 3 4\n9\n", "1 2 3 9 "},        // blanks, tabs and commas; the rest of the line is skipped
        {"1, ,3\n9\n", "1 7 3 9 "},              // a null value leaves its item unchanged
        {"1,,3\n9\n", "1 7 3 9 "},
        {",5\n9\n8\n", "7 5 9 8 "},             // a comma at the start is a null; the read goes on to the next line
        {"1\n,3 4\n9\n", "1 3 4 9 "},            // a comma after the end of a line only separates
        {"2*5 1\n9\n", "5 5 1 9 "},              // r*v: r copies of v
        {"2* 1\n9\n", "7 7 1 9 "},               // r*: r nulls
        {"1 2 / 7\n9\n", "1 2 7 9 "},            // a slash ends the read
        {"/\n9\n", "7 7 7 9 "},
        {"5*4\n9\n", "4 4 4 9 "},                // copies beyond the items are dropped with the line
        {"\n\n1 2 3\n9\n", "1 2 3 9 "},          // empty lines are passed over
        {"+1 -2 0003\n9", "1 -2 3 9 "},          // a last line without its line feed
    };
    for (const ReadCase& c : cases) {
        std::string got = read_file(c.input, [](Io& io) {
            std::array<int, 3> v = {7, 7, 7};
            int next = 0;
            io.read(22, std::span<int>(v));
            io.read(22, next);
            return ints(v) + std::to_string(next) + " ";
        });
        EXPECT_EQ(c.ints, got) << "input: " << c.input;
    }
}

TEST(FreeFormatRead, RealForms) {
    const std::vector<std::pair<const char*, double>> cases = {
        {"1.5", 1.5},      {"-.5", -0.5},     {"+2.", 2.0},      {"3", 3.0},        {"1.5e3", 1500.0},
        {"1.5E+3", 1500.0}, {"2.5d-1", 0.25}, {"2.5D1", 25.0},   {"1.5+3", 1500.0}, {"1.5-3", 1.5e-3},
        {"0.1", 0.1},      {"1e-400", 0.0},   {"4.9e-324", 5e-324},
    };
    for (const auto& [text, value] : cases) {
        double x = -1;
        ASSERT_EQ(ReadResult::ok, read_internal(text, x)) << text;
        EXPECT_EQ(value, x) << text;
    }
    // A repeat hands its copies on across items of different kinds.
    double a = 0, b = 0;
    int m = 0;
    ASSERT_EQ(ReadResult::ok, read_internal("2*1.5 3", a, b, m));
    EXPECT_EQ(1.5, a);
    EXPECT_EQ(1.5, b);
    EXPECT_EQ(3, m);
    float f = 0;
    ASSERT_EQ(ReadResult::ok, read_internal("0.1", f));
    EXPECT_EQ(0.1f, f);  // rounded once, straight to single precision
    FText<6> t;
    int n = 0;
    ASSERT_EQ(ReadResult::ok, read_internal("'it''s a' 5", t, n));
    EXPECT_EQ("it's a", t.str());
    EXPECT_EQ(5, n);
    ASSERT_EQ(ReadResult::ok, read_internal("ab,6", t, n));
    EXPECT_EQ("ab    ", t.str());
}

TEST(FreeFormatRead, BadValuesAreRefusedNotWrapped) {
    const std::vector<std::pair<const char*, const char*>> bad_ints = {
        {"3.0", "bad integer"},          {"1e3", "bad integer"},         {"abc", "bad integer"},
        {"2147483648", "out of range"},  {"-2147483649", "out of range"}, {"99999999999999999999", "out of range"},
        {"0*5", "bad repeat count"},     {"'7'", "quoted text"},         {"-", "bad integer"},
    };
    for (const auto& [text, why] : bad_ints) {
        int n = 42;
        EXPECT_EQ(ReadResult::error, read_internal(text, n)) << text;
        EXPECT_EQ(42, n) << text;  // a failed read assigns nothing
    }
    int n = 0;
    EXPECT_EQ(ReadResult::ok, read_internal("-2147483648", n));
    EXPECT_EQ(std::numeric_limits<int>::min(), n);

    const char* bad_reals[] = {"1e400", "-1d999", ".", "e5", "1.5e", "1.5+", "1..5", "1.5x", "NaN", "Inf", "0x10"};
    for (const char* text : bad_reals) {
        double x = 42;
        EXPECT_EQ(ReadResult::error, read_internal(text, x)) << text;
        EXPECT_EQ(42, x) << text;
    }
    float f = 42;
    EXPECT_EQ(ReadResult::error, read_internal("1e39", f));  // beyond single precision
}

TEST(FreeFormatRead, FailuresEndTheRunUnlessHandled) {
    // The message names the place (this file), the stream, the file and its line, and the cause.
    struct Case {
        const char* what;
        const char* input;
        std::function<ReadResult(Io&)> read;
        int status;  // 0: the read returns
        ReadResult result;
        const char* cause;
    };
    int n = 0;
    double x = 0;
    const Case cases[] = {
        {"end of file", "1\n", [&](Io& io) { return io.read_h(22, handles_none, n, n); }, 2, {}, "end of file reached before the read was complete"},
        {"bad value", "1 x\n", [&](Io& io) { return io.read_h(22, handles_eof, n, x); }, 2, {}, "bad real value 'x'"},
        {"end of file handled", "1\n", [&](Io& io) { return io.read_h(22, handles_eof, n, n); }, 0, ReadResult::eof,
         ""},
        {"error handled", "1.5\n", [&](Io& io) { return io.read_h(22, handles_err, n); }, 0, ReadResult::error, ""},
        {"error handled, end of file not", "\n", [&](Io& io) { return io.read_h(22, handles_err, n); }, 3, {},
         "handles read errors but not the end of the file"},
        {"both handled", "", [&](Io& io) { return io.read_h(22, handles_eof | handles_err, n); }, 0, ReadResult::eof,
         ""},
        {"whole line at the end", "", [&](Io& io) {
             std::string s;
             return io.read_line(22, s, 10);
         }, 2, {}, "end of file"},
        // A record on one line takes no value from the next line, whatever the read handles
        {"record on one line cut short by its line", "\n1 2\n3\n",
         [&](Io& io) { return io.read_h(22, handles_eof_at_start | handles_err | record_on_one_line, n, n, n); }, 2, {},
         "file deck, line 2\nInput/output error: the record is cut short: its line holds 2 of its 3 values, and a "
         "record lies on one line\n"},
        // A null value in a record on one line is a missing value, not the item's old value
        {"record on one line with a null value", "1,,3\n",
         [&](Io& io) { return io.read_h(22, handles_eof_at_start | handles_err | record_on_one_line, n, n, n); }, 2, {},
         "file deck, line 1\nInput/output error: the record lacks value 2 of its 3: its line holds a null value (an "
         "empty field) where it is due, and every value of a record must be given\n"},
        {"record on one line ended by a slash", "1 2 / 3\n",
         [&](Io& io) { return io.read_h(22, handles_eof | handles_err | record_on_one_line, n, n, n); }, 2, {},
         "lacks value 3 of its 3: a slash ends its line"},
        {"record on one line after blank lines", "\n  \n1 2\n",
         [&](Io& io) { return io.read_h(22, record_on_one_line, n, n); }, 0, ReadResult::ok, ""},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        test::spit("deck", c.input);
        std::ostringstream out, err;
        Io io(out, err);
        io.open(22, "deck", Status::old);
        try {
            ReadResult r = c.read(io);
            EXPECT_EQ(0, c.status) << c.what << ": the read returned";
            EXPECT_EQ(c.result, r) << c.what;
            EXPECT_EQ("", err.str()) << c.what;
        } catch (const RunStop& s) {
            EXPECT_EQ(c.status, s.status) << c.what;
            EXPECT_NE(std::string::npos, err.str().find(c.cause)) << c.what << ": " << err.str();
            EXPECT_NE(std::string::npos, err.str().find("listio_test.cpp")) << err.str();
            EXPECT_NE(std::string::npos, err.str().find("stream 22, file deck")) << err.str();
            EXPECT_FALSE(io.is_open(22)) << "the stop closes every stream";
        }
    }
}

TEST(FreeFormatRead, ReadWithNoItemsPassesOverOneLine) {
    // A count of 0 in a deck: the empty list's read still takes its line.
    std::string got = read_file("3 4 5\n6\n", [](Io& io) {
        int n = 0;
        io.read(22, std::span<int>());
        io.read(22, n);
        return std::to_string(n);
    });
    EXPECT_EQ("6", got);
    test::ScratchDir dir;
    test::spit("empty", "");
    std::ostringstream out, err;
    Io io(out, err);
    io.open(22, "empty", Status::old);
    EXPECT_EQ(ReadResult::eof, io.read_h(22, handles_eof, std::span<int>()));
}

TEST(FreeFormatRead, WholeLinesAreCutOrPadded) {
    std::string got = read_file("PROF01 title\nab\n3 mu\n", [](Io& io) {
        FText<8> t;
        std::string s;
        io.read_line(22, t);
        std::string r = "[" + t.str() + "]";
        io.read_line(22, s, 4);
        r += "[" + s + "]";
        // The count line read whole, then its count read from that text.
        FText<80> line;
        int count = 0;
        io.read_line(22, line);
        io.read_internal(line, count);
        r += std::to_string(count);
        io.rewind(22);
        io.read_line(22, s, 6);
        return r + "[" + s + "]";
    });
    EXPECT_EQ("[PROF01 t][ab  ]3[PROF01]", got);
}

TEST(FreeFormatRead, InternalRecordFailureEndsTheRun) {
    std::ostringstream out, err;
    Io io(out, err);
    int n = 5;
    EXPECT_EQ(ReadResult::eof, io.read_internal_h("   ", handles_eof, n));
    EXPECT_EQ(ReadResult::error, io.read_internal_h("x", handles_err, n));
    EXPECT_EQ(5, n);
    try {
        io.read_internal(std::string("abc mu"), n);
        FAIL();
    } catch (const RunStop& s) {
        EXPECT_EQ(2, s.status);
        EXPECT_NE(std::string::npos, err.str().find("internal record 'abc mu'")) << err.str();
    }
}

// A file written on Windows reads as the same file with plain line ends: the
// carriage return before each line feed (and at a last line without one)
// belongs to the line end, in free-format and whole-line reads alike.
TEST(FreeFormatRead, CarriageReturnBeforeTheLineFeedIsPartOfTheLineEnd) {
    const std::string got = read_file("title\r\n75.0\r\n1 2\r\n3\r\nlast\r", [](Io& io) {
        FText<8> title, last;
        double x = 0;
        int v[3] = {};
        io.read_line(22, title);
        io.read(22, x);
        io.read(22, std::span<int>(v));
        io.read_line(22, last);
        return "[" + title.str() + "]" + std::to_string(x) + " " + std::to_string(v[0] + v[1] + v[2]) + "[" +
               last.str() + "]";
    });
    EXPECT_EQ("[title   ]75.000000 6[last    ]", got);
    // A carriage return inside a line is an ordinary character.
    EXPECT_EQ("error", read_file("1\r2\n", [](Io& io) {
        int n = 0;
        return io.read_h(22, handles_err | handles_eof, n) == ReadResult::error ? "error" : "read";
    }));
}

// A line beyond max_input_line is no record of a text input: the read ends
// the run naming the file and the line, after reading no more than the bound
// (a device without line ends, /dev/zero, would otherwise fill memory).
TEST(FreeFormatRead, OverlongLinesEndTheRunNamingFileAndLine) {
    const std::string at_bound(max_input_line, '1');
    struct Case {
        std::string input;
        bool whole_line;
        bool fails;
    };
    const Case cases[] = {
        {"1\n" + at_bound + "\r\n", false, false},
        {"1\n" + at_bound + "\n", true, false},
        {"1\n" + at_bound + "2\n", false, true},
        {"1\n" + at_bound + " \n", true, true},
        {"1\n" + at_bound + "\r\r\n", false, true},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        test::spit("in", c.input);
        std::ostringstream out, err;
        Io io(out, err);
        io.open(22, "in", Status::old);
        std::string line;
        try {
            io.read_line(22, line, 10);
            if (c.whole_line) io.read_line(22, line, 10, handles_eof | handles_err);
            else {
                double x = 0;
                io.read_h(22, handles_eof | handles_err, x);
            }
            EXPECT_FALSE(c.fails) << c.input.size();
        } catch (const RunStop& s) {
            EXPECT_TRUE(c.fails) << err.str();
            EXPECT_EQ(2, s.status);
            EXPECT_NE(std::string::npos, err.str().find("stream 22, file in, line 2")) << err.str();
            EXPECT_NE(std::string::npos, err.str().find("longer than 4096 characters")) << err.str();
        }
    }
    struct stat st {};
    if (::stat("/dev/zero", &st) != 0) return;
    std::ostringstream out, err;
    Io io(out, err);
    io.open(22, "/dev/zero", Status::old);
    double x = 0;
    try {
        io.read(22, x);
        FAIL();
    } catch (const RunStop& s) {
        EXPECT_EQ(2, s.status);
        EXPECT_NE(std::string::npos, err.str().find("file /dev/zero, line 1")) << err.str();
    }
}

// A value read from a line held in an internal record (a deck's count line)
// names the file and the line it came from.
TEST(FreeFormatRead, InternalRecordOfAFileLineNamesThatLine) {
    test::ScratchDir dir;
    test::spit("PROF", "title\nthree angles\n");
    std::ostringstream out, err;
    Io io(out, err);
    io.open(22, "PROF", Status::old);
    FText<80> line;
    io.read_line(22, line);
    io.read_line(22, line);
    try {
        int n = 0;
        io.read_internal(InRecord(line, 22), n);
        FAIL();
    } catch (const RunStop& s) {
        EXPECT_EQ(2, s.status);
        EXPECT_NE(std::string::npos, err.str().find("stream 22, file PROF, line 2")) << err.str();
        EXPECT_NE(std::string::npos, err.str().find("bad integer 'three'")) << err.str();
    }
}

}  // namespace
}  // namespace veskal
