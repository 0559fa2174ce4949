#include "driver/rdenv.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"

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

// --- the keyword file as a whole ---------------------------------------------

// The configuration that the keyword file may change, as one text: a test
// compares it with the defaults changed by hand, so any stray change shows.
struct Config {
    Switches sw;
    Cfilenames fn;
    In in;
    Cgas2 g;
};

std::string describe(const Config& c) {
    std::ostringstream s;
    const Switches& w = c.sw;
    s << "lsphout=" << w.lsphout << " lprtflx=" << w.lprtflx << " ldown=" << w.ldown << " lphiindep=" << w.lphiindep
      << " write_iter_file=" << w.write_iter_file << " lo2abs=" << w.lo2abs << " lo4abs=" << w.lo4abs
      << " lcontrb=" << w.lcontrb << " lnoextrap=" << w.lnoextrap << " lwgttmp=" << w.lwgttmp << " lwgt11=" << w.lwgt11
      << " lv7tabout=" << w.lv7tabout << " lv7tab=" << w.lv7tab << " lusernoadjust=" << w.lusernoadjust
      << " lusercsigma=" << w.lusercsigma << " lusersondestyle=" << w.lusersondestyle << " lcspline=" << w.lcspline
      << " lusenewomerf=" << w.lusenewomerf << "\n";
    s << "ngas=" << c.g.ngas << " ipsudo=" << c.in.ipsudo << " gc_type=" << w.gc_type << " prf_type=" << w.prf_type
      << " irefrac=" << w.irefrac << " gasprftype=" << c.g.gasprftype(1) << "," << c.g.gasprftype(2) << ","
      << c.g.gasprftype(3) << "\n";
    const Cfilenames& f = c.fn;
    for (const FileName* n : {&f.inprffn, &f.nvalfn, &f.outerrfn, &f.outprffn, &f.sumryfn, &f.iterfn, &f.coeffn,
                              &f.outflxfnasc, &f.outflxfnbin, &f.userfn, &f.contrbfn}) {
        s << "[" << n->str() << "]";
    }
    return s.str();
}

struct EnvResult {
    Config c;
    std::vector<std::string> out;  // standard output, line by line
    int status = -1;               // exit status of a stop, -1 when rdenv returned
};

// Runs rdenv in a fresh directory holding ENV with `text` (no ENV when null).
EnvResult read_env(const char* text) {
    test::ScratchDir dir;
    if (text) test::spit("ENV", text);
    EnvResult r;
    std::ostringstream out, err;
    {
        Io io(out, err);
        try {
            rdenv(io, r.c.sw, r.c.fn, r.c.in, r.c.g);
        } catch (const RunStop& s) {
            r.status = s.status;
        }
    }
    r.out = test::split_lines(out.str());
    return r;
}

TEST(Rdenv, WithoutKeywordFileOnlyTheGasKindsAreReported) {
    const EnvResult r = read_env(nullptr);
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ(describe(Config{}), describe(r.c));
    EXPECT_EQ(std::vector<std::string>{" rdenv. gasprftype -1 -1 -1"}, r.out);
}

// One case per key: the line sets exactly what the key names.
TEST(Rdenv, EveryKeySetsItsMember) {
    struct Case {
        const char* env;
        std::function<void(Config&)> expect;
    };
    const Case cases[] = {
        {"lsphout = F\n", [](Config& c) { c.sw.lsphout = false; }},
        {"lprtflx = F\n", [](Config& c) { c.sw.lprtflx = false; }},
        {"ldown = T\n", [](Config& c) { c.sw.ldown = true; }},
        {"lphiindep = F\n", [](Config& c) { c.sw.lphiindep = false; }},
        {"write_iter_file = T\n", [](Config& c) { c.sw.write_iter_file = true; }},
        {"ngas = 2\nlo2abs = T\n", [](Config& c) { c.g.ngas = 2; c.sw.lo2abs = true; c.g.gasprftype(1) = 1; }},
        {"ngas = 2\nlo4abs = T\n", [](Config& c) { c.g.ngas = 2; c.sw.lo4abs = true; c.g.gasprftype(1) = 2; }},
        {"lcontrb = T\n", [](Config& c) { c.sw.lcontrb = true; }},
        {"lnoextrap = T\n", [](Config& c) { c.sw.lnoextrap = true; }},
        {"lwgttmp = T\n", [](Config& c) { c.sw.lwgttmp = true; }},
        {"lwgt11 = T\n", [](Config& c) { c.sw.lwgt11 = true; }},
        {"lv7tabout = T\n", [](Config& c) { c.sw.lv7tabout = true; }},
        {"lv7tab = T\n", [](Config& c) { c.sw.lv7tab = true; }},
        {"lusernoadjust = T\n", [](Config& c) { c.sw.lusernoadjust = true; }},
        {"lusercsigma = T\n", [](Config& c) { c.sw.lusercsigma = true; }},
        {"lusersondestyle = T\n", [](Config& c) { c.sw.lusersondestyle = true; }},
        {"lcspline = F\n", [](Config& c) { c.sw.lcspline = false; }},
        {"lusenewomerf = F\n", [](Config& c) { c.sw.lusenewomerf = false; }},
        {"ngas = 3\n", [](Config& c) { c.g.ngas = 3; }},
        {"ipsudo = 0\n", [](Config& c) { c.in.ipsudo = 0; }},
        {"gc_type = 3\n", [](Config& c) { c.sw.gc_type = 3; }},
        {"prf_type = 1\n", [](Config& c) { c.sw.prf_type = 1; }},
        {"irefrac = 1\n", [](Config& c) { c.sw.irefrac = 1; }},
        {"bndrylaygas = 3\n", [](Config& c) { c.g.gasprftype(2) = 3; }},
        {"inprffn = deck.x\n", [](Config& c) { c.fn.inprffn = "deck.x"; }},
        {"nvalfn = nval.x\n", [](Config& c) { c.fn.nvalfn = "nval.x"; }},
        {"outerrfn = err.x\n", [](Config& c) { c.fn.outerrfn = "err.x"; }},
        {"outprffn = list.x\n", [](Config& c) { c.fn.outprffn = "list.x"; }},
        {"sumryfn = sum.x\n", [](Config& c) { c.fn.sumryfn = "sum.x"; }},
        {"iterfn = iter.x\n", [](Config& c) { c.fn.iterfn = "iter.x"; }},
        {"coeffn = coe.x\n", [](Config& c) { c.fn.coeffn = "coe.x"; }},
        {"outflxfnasc = flux.x\n", [](Config& c) { c.fn.outflxfnasc = "flux.x"; }},
        {"outflxfnbin = fluxb.x\n", [](Config& c) { c.fn.outflxfnbin = "fluxb.x"; }},
        {"userfn = my.prf\n", [](Config& c) { c.fn.userfn = "my.prf"; c.sw.prf_type = 2; }},
    };
    for (const Case& k : cases) {
        Config expected;
        k.expect(expected);
        const EnvResult r = read_env(k.env);
        EXPECT_EQ(-1, r.status) << k.env;
        EXPECT_EQ(describe(expected), describe(r.c)) << k.env;
    }
}

// The keys are substrings searched in table order left of the first "=",
// case-sensitively; the value is the first word after it.
TEST(Rdenv, KeysAreFoundAsSubstringsAndValuesAsFirstWords) {
    struct Case {
        const char* env;
        std::function<void(Config&)> expect;
    };
    const Case cases[] = {
        {"lsphout = .false.\n", [](Config& c) { c.sw.lsphout = false; }},
        {"lsphout=F\n", [](Config& c) { c.sw.lsphout = false; }},
        {"lsphout = false\n", [](Config& c) { c.sw.lsphout = false; }},
        {"lsphout =\t.f.  trailing words\n", [](Config& c) { c.sw.lsphout = false; }},
        {"ldown = 0\n", [](Config& c) { c.sw.ldown = true; }},
        {"ldown = no\n", [](Config& c) { c.sw.ldown = true; }},
        {"ldown = \n", [](Config& c) { c.sw.ldown = true; }},  // an empty logical value is true
        {"ldown = .False.\n", [](Config& c) { c.sw.ldown = true; }},
        {"LSPHOUT = F\n", [](Config&) {}},  // case matters
        {"lsphout F\n", [](Config&) {}},    // no "=": not a setting
        {"x = lsphout\n", [](Config&) {}},  // the key must stand left of the "="
        {"# ldown = .true.\n", [](Config& c) { c.sw.ldown = true; }},  // a comment with a key acts
        {"xldown=T\n", [](Config& c) { c.sw.ldown = true; }},
        {"ldown lsphout = F\n", [](Config& c) { c.sw.lsphout = false; }},  // first key of the table decides
        {"lv7tabout = T\n", [](Config& c) { c.sw.lv7tabout = true; }},     // never lv7tab
        {"ldown = T\nldown = F\n", [](Config&) {}},                       // the last line wins
        {"ldown = F = T\n", [](Config&) {}},                               // the first "=" splits
        {"inprffn = deck one\n", [](Config& c) { c.fn.inprffn = "deck"; }},
        {"inprffn=\t deck\n", [](Config& c) { c.fn.inprffn = "deck"; }},
        {"ngas = 0\n", [](Config&) {}},
        {"ngas = -3\n", [](Config& c) { c.g.ngas = 3; }},  // the sign is skipped
        {"ngas = x2\n", [](Config& c) { c.g.ngas = 2; }},
        {"gc_type = 9\n", [](Config& c) { c.sw.gc_type = 4; }},
        {"gc_type = \n", [](Config& c) { c.sw.gc_type = 0; }},
        {"prf_type = 7\n", [](Config& c) { c.sw.prf_type = 2; }},
        {"irefrac = 5\n", [](Config& c) { c.sw.irefrac = 1; }},
        {"ipsudo = 3\n", [](Config& c) { c.in.ipsudo = 2; c.sw.lphiindep = false; }},
        {"bndrylaygas = 1\n", [](Config&) {}},
        {"bndrylaygas = 5\n", [](Config&) {}},
        {"bndrylaygas = 2\nbndrylaygas = 4\n", [](Config& c) { c.g.gasprftype(1) = 3; c.g.gasprftype(3) = 3; }},
        // Digits beyond the range of int saturate before the key's limit
        {"gc_type = 4294967297\n", [](Config& c) { c.sw.gc_type = 4; }},
        {"ipsudo = 99999999999999999999\n", [](Config& c) { c.in.ipsudo = 2; c.sw.lphiindep = false; }},
        {"bndrylaygas = 4294967298\n", [](Config&) {}},
    };
    for (const Case& k : cases) {
        Config expected;
        k.expect(expected);
        const EnvResult r = read_env(k.env);
        EXPECT_EQ(-1, r.status) << k.env;
        EXPECT_EQ(describe(expected), describe(r.c)) << k.env;
    }
}

TEST(Rdenv, MoreThanFourGasesAreLimitedWithAMessage) {
    for (const char* env : {"ngas = 7\n", "ngas = 5\n", "ngas = 123456789012\n"}) {
        const EnvResult r = read_env(env);
        EXPECT_EQ(4, r.c.g.ngas) << env;
        EXPECT_EQ((std::vector<std::string>{" Can only do  4  absorbing gases.", " rdenv. gasprftype -1 -1 -1"}), r.out)
            << env;
    }
}

TEST(Rdenv, LineOfSightBeamForcesAzimuthDependentOutput) {
    const EnvResult r = read_env("ipsudo = 2\nlphiindep = T\n");
    EXPECT_EQ(2, r.c.in.ipsudo);
    EXPECT_FALSE(r.c.sw.lphiindep);
}

TEST(Rdenv, OxygenTakesTheLastGasSlots) {
    struct Case {
        const char* env;
        bool lo2abs, lo4abs;
        const char* kinds_line;
        bool message;
    };
    const Case cases[] = {
        {"lo2abs = T\nlo4abs = T\nngas = 3\n", true, true, " rdenv. gasprftype 1 2 -1", false},
        {"lo2abs = T\nlo4abs = T\nngas = 4\nbndrylaygas = 3\n", true, true, " rdenv. gasprftype -1 1 2", false},
        {"lo2abs = T\nngas = 4\nbndrylaygas = 2\n", true, false, " rdenv. gasprftype 3 -1 1", false},
        {"lo4abs = T\nngas = 2\nbndrylaygas = 2\n", false, true, " rdenv. gasprftype 2 -1 -1", false},
        {"lo2abs = T\nlo4abs = T\nngas = 2\n", false, false, " rdenv. gasprftype -1 -1 -1", true},
        {"lo2abs = T\n", false, false, " rdenv. gasprftype -1 -1 -1", true},
        {"lo4abs = T\n", false, false, " rdenv. gasprftype -1 -1 -1", true},
    };
    for (const Case& k : cases) {
        const EnvResult r = read_env(k.env);
        EXPECT_EQ(k.lo2abs, r.c.sw.lo2abs) << k.env;
        EXPECT_EQ(k.lo4abs, r.c.sw.lo4abs) << k.env;
        std::vector<std::string> expected;
        if (k.message) {
            const std::string n = std::to_string(r.c.g.ngas);
            expected.push_back("The logical switches lo2abs and/or lo4abs have been set TRUE, but the #");
            expected.push_back("of absorbing gases (ngas) =  " + n + ".  So will set lo2abs and lo4abs to FALSE.");
        }
        expected.push_back(k.kinds_line);
        EXPECT_EQ(expected, r.out) << k.env;
    }
}

TEST(Rdenv, UserFileWithBothExtensionLawsStopsTheRun) {
    const EnvResult r = read_env("lusercsigma = T\nlusersondestyle = T\nuserfn = sonde.prf\n");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ((std::vector<std::string>{"A user profile file has been specified, but both ",
                                        "logical switches  lusercsigma  and  lusersondestyle are ",
                                        "set.  Only one may be set."}),
              r.out);
    // Without the user file named here, the check does not run.
    const EnvResult q = read_env("lusercsigma = T\nlusersondestyle = T\nprf_type = 2\n");
    EXPECT_EQ(-1, q.status);
    EXPECT_EQ(2, q.c.sw.prf_type);
}

// A file-name key without a name would leave a blank name: an error.
TEST(Rdenv, FileNameKeyWithoutANameIsAnError) {
    const char* keys[] = {"inprffn", "nvalfn", "outerrfn", "outprffn", "sumryfn",
                          "iterfn",  "coeffn", "outflxfnasc", "outflxfnbin", "userfn"};
    for (const char* key : keys) {
        for (const char* tail : {" =\n", " = \t  \n", "="}) {
            const std::string env = std::string(key) + tail;
            const EnvResult r = read_env(env.c_str());
            EXPECT_EQ(1, r.status) << env;
            ASSERT_EQ(1u, r.out.size()) << env;
            EXPECT_EQ(std::string(" rdenv. The key ") + key + " in the keyword file ENV has no file name after its =.",
                      r.out[0]);
        }
    }
}

// A name holds 200 characters: a longer value would be cut to another file's
// name, so a line whose text goes beyond column 200 is refused, naming the
// line; blanks beyond it are harmless. Windows line ends read as line ends.
TEST(Rdenv, LongLinesAreRefusedAndWindowsLineEndsRead) {
    const std::string name200 = std::string(193, 'a') + ".prf";       // "userfn=" + 193 + 4 = 204 > 200
    const EnvResult cut = read_env(("lsphout = F\nuserfn=" + name200 + "\n").c_str());
    EXPECT_EQ(1, cut.status);
    ASSERT_FALSE(cut.out.empty());
    EXPECT_EQ(" rdenv. Line 2 of the keyword file ENV is longer than the 200 characters a value can hold.",
              cut.out.back());

    const std::string fits = "outprffn=" + std::string(191, 'b');      // exactly 200 characters
    const EnvResult ok = read_env((fits + std::string(300, ' ') + "\n").c_str());
    EXPECT_EQ(-1, ok.status);
    EXPECT_EQ(std::string(191, 'b'), std::string(ok.c.fn.outprffn.trimmed()));

    const EnvResult crlf = read_env("lsphout = F\r\noutprffn = listing.txt\r\nngas = 2\r\n");
    EXPECT_EQ(-1, crlf.status);
    EXPECT_FALSE(crlf.c.sw.lsphout);
    EXPECT_EQ("listing.txt", std::string(crlf.c.fn.outprffn.trimmed()));
    EXPECT_EQ(2, crlf.c.g.ngas);
}

}  // namespace
}  // namespace veskal
