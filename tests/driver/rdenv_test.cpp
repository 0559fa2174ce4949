#include "driver/rdenv.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace veskal {
namespace {

TEST(Trimwhite, FindsTheFirstWordBetweenBlanksAndTabs) {
    struct Case {
        std::string text;
        int n;
        int start;
        int end;
    };
    const Case cases[] = {
        {"abc", 3, 1, 3},            // first character already in the word
        {"  abc  ", 7, 3, 5},        // blanks on both sides
        {"\t x\ty", 5, 3, 3},        // tab and blank before, tab after
        {"  deck one", 10, 3, 6},    // only the first word
        {"   ", 3, 4, 3},            // nothing but blanks: empty word after the text
        {" \t", 2, 3, 2},            // nothing but blank and tab
        {"", 0, 1, 0},               // empty text
        {"  abcdef", 5, 3, 5},       // the word runs to the end of the length given
    };
    for (const Case& c : cases) {
        const WordSpan w = trimwhite(c.text, c.n);
        EXPECT_EQ(c.start, w.start) << '"' << c.text << '"';
        EXPECT_EQ(c.end, w.end) << '"' << c.text << '"';
    }
}

// Only the listed false forms are false; everything else, the empty text and
// the word "false" in other cases included, is true.
TEST(Torf, FalseOnlyForTheListedPrefixes) {
    struct Case {
        std::string text;
        bool value;
    };
    const Case cases[] = {
        {".FALSE.", false}, {".false.", false}, {".F.", false},   {".f.", false}, {"F", false},
        {"f", false},       {"false", false},   {"Foo", false},   {"fine", false},
        {".TRUE.", true},   {"T", true},        {"t", true},      {"0", true},    {"no", true},
        {"", true},         {".False.", true},  {".Fx", true},    {" F", true},   {"N", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, torf(c.text, int(c.text.size()))) << '"' << c.text << '"';
}

TEST(Char2int, ReadsTheDigitsAndSkipsEverythingElse) {
    struct Case {
        std::string text;
        int n;
        int value;
    };
    const Case cases[] = {
        {"7", 1, 7},
        {"42", 2, 42},
        {"-3", 2, 3},            // the sign is skipped
        {"1a2", 3, 12},          // other characters do not move the power of ten
        {"x1.5", 4, 15},         // a point is skipped too
        {"abc", 3, 0},           // no digits
        {"", 0, 0},
        {"123", 0, 0},           // n <= 0
        {"123", -1, 0},
        {"123", 2, 12},          // only the first n characters
        {"007", 3, 7},
        {"2147483647", 10, INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, char2int(c.text, c.n)) << '"' << c.text << '"';
}

// A number beyond the range of int saturates instead of wrapping, so the
// key's own limit applies to it; leading zeros never overflow.
TEST(Char2int, SaturatesInsteadOfOverflowing) {
    const std::string cases[] = {"2147483648", "9999999999", "12345678901234567890", "99999999999999999999999999"};
    for (const std::string& t : cases) EXPECT_EQ(INT_MAX, char2int(t, int(t.size()))) << t;
    const std::string zeros = "00000000000000000000000000000003";
    EXPECT_EQ(3, char2int(zeros, int(zeros.size())));
    const std::string zero_digits = "1000000000000000000000000000000";
    EXPECT_EQ(INT_MAX, char2int(zero_digits, int(zero_digits.size())));
}

}  // namespace
}  // namespace veskal
