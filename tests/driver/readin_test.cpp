#include "driver/readin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace veskal {
namespace {

// A small deck, item by item; a test changes an item and writes the deck.
struct Deck {
    std::string title = "TEST01 small deck";
    std::string pres = "0.95";
    std::string nthet = "2 solar zenith angles";
    std::string theta = "30.0 60.0";
    std::string nscan = "3 scan angles";
    std::string scan = "0.0 20.0 45.5";
    std::string naz = "2";
    std::string azmth = "0.0 90.0";
    std::string nalb = "2";
    std::string alb = "0.0 0.5";
    std::string range = "3100.0 3110.0";
    std::string layers;  // layer count and pressures, for decks with their own layers
    std::string ozone = "15 12 22 49 74 67 47 24 9.5 3.5 2.0";
    std::string temp = "270 236 217 217 218 222 227 237 251 266 235";
    std::string jprint = "0 0 0 0 0 0 0 0 1 0";
    std::string num_iter = "2";
    std::string iter_wl = "3000.0 3105.0";
    std::string iter_num = "6 8";
    std::string ipol = "1";

    std::string text() const {
        std::string s = title + "\n" + pres + "\n" + nthet + "\n" + theta + "\n" + nscan + "\n" + scan + "\n" + naz +
                        "\n" + azmth + "\n" + nalb + "\n" + alb + "\n" + range + "\n";
        if (!layers.empty()) s += layers + "\n";
        s += ozone + "\n" + temp + "\n" + jprint + "\n" + num_iter + "\n" + iter_wl + "\n" + iter_num + "\n" + ipol +
             "\n";
        return s;
    }
};

struct DeckResult {
    Input input;
    Inchr inchr;
    Contrl contrl;
    Switches sw;
    Depolt depolt;
    In in;
    Cfilenames fn;
    std::vector<std::string> out;
    std::string err;  // standard error
    int status = -1;  // exit status of a stop, -1 when readin returned
};

DeckResult read_deck(const std::string& text, int prf_type = 0, bool debug_named = false, int ipsudo = 1) {
    test::ScratchDir dir;
    test::spit("PROF", text);
    DeckResult r;
    r.sw.prf_type = prf_type;
    r.in.ipsudo = ipsudo;
    std::ostringstream out, err;
    {
        Io io(out, err);
        try {
            readin(io, r.input, r.inchr, r.contrl, r.sw, r.depolt, r.in, r.fn, debug_named);
        } catch (const RunStop& s) {
            r.status = s.status;
        }
    }
    r.out = test::split_lines(out.str());
    r.err = err.str();
    return r;
}

// Every item of the deck, read and echoed: the echo lines byte for byte and
// the records they fill, the layers turned top first.
TEST(Readin, ReadsAndEchoesEveryItem) {
    const DeckResult r = read_deck(Deck{}.text());
    ASSERT_EQ(-1, r.status);
    const std::vector<std::string> echo = {
        "PRFNAM = TEST01  ",
        " PRES =  0.95",
        " NTHET =  2",
        " THETA =  30. 60.",
        " NSCAN =  3",
        " SCAN =  0. 20. 45.5",
        " NAZ =  2",
        " azmth =  0. 90.",
        " NALB =  2",
        " ALB =  0. 0.5",
        " START, stop =  3100. 3110.",
        " Ozone profile = 2. 3.5 9.5 24. 47. 67. 74. 49. 22. 12. 15. 0. 0. 0. 0. 0.",
        " Temp  profile = 235. 266. 251. 237. 227. 222. 218. 217. 217. 236. 270. 0. 0. 0. 0. 0.",
        " jprint = 0 0 0 0 0 0 0 0 1 0",
        " NUM_ITER =  2",
        " 3000. 3105.",
        " 6 8",
        " IPOL =  1",
    };
    EXPECT_EQ(echo, r.out);

    const Input& in = r.input;
    EXPECT_EQ("TEST01  ", std::string(r.inchr.PRFNAM.view()));
    EXPECT_EQ(0.95, in.PRES);
    EXPECT_EQ(2, in.NTHET);
    EXPECT_EQ(30.0, in.THETA(1));
    EXPECT_EQ(60.0, in.THETA(2));
    EXPECT_EQ(3, in.NSCAN);
    EXPECT_EQ(45.5, in.SCAN(3));
    EXPECT_EQ(3100.0, in.START);
    EXPECT_EQ(3110.0, in.stop);
    EXPECT_EQ(11, in.n_p_lay);
    EXPECT_EQ(2.0, in.ozone(1));    // top layer: the last value of the deck
    EXPECT_EQ(15.0, in.ozone(11));  // lowest layer: the first value
    EXPECT_EQ(235.0, in.temp(1));
    EXPECT_EQ(270.0, in.temp(11));
    EXPECT_EQ(270.0 + 0.5 * (270.0 - 236.0), in.temp(17));  // half a layer below the lowest
    EXPECT_EQ(2, in.NUM_ITER);
    EXPECT_EQ(3000.0, in.iter_wl(1));
    EXPECT_EQ(3105.0, in.iter_wl(2));
    EXPECT_EQ(6, in.iter_num(1));
    EXPECT_EQ(8, in.iter_num(2));
    for (int k = 3; k <= 12; ++k) EXPECT_EQ(12, in.iter_num(k)) << k;  // entries after the table: 12 sweeps
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(k == 9 ? 1 : 0, r.sw.jprint(k)) << k;
    EXPECT_EQ(1, r.depolt.ipol);

    const Contrl& c = r.contrl;
    EXPECT_EQ(2, c.nthet);
    EXPECT_EQ(3, c.nscan);
    EXPECT_EQ(2, c.nazim);
    EXPECT_EQ(2, c.nalb);
    EXPECT_EQ(90.0, c.azmth(2));
    EXPECT_EQ(0.5, c.alb(2));
    EXPECT_EQ(60.0, c.theta(2));
    EXPECT_EQ(20.0, c.scan(2));
}

// A deck with its own layers carries the layer count and the level
// pressures, lowest first.
TEST(Readin, OwnLayersCarryTheirCountAndPressures) {
    Deck d;
    d.layers = "3   layers\n1.0 0.5 0.1";
    d.ozone = "100 150 50";
    d.temp = "280 250 220";
    const DeckResult r = read_deck(d.text(), 1);
    ASSERT_EQ(-1, r.status);
    EXPECT_EQ(3, r.input.n_p_lay);
    EXPECT_EQ(0.1, r.input.p_lay(1));
    EXPECT_EQ(0.5, r.input.p_lay(2));
    EXPECT_EQ(1.0, r.input.p_lay(3));
    EXPECT_EQ(50.0, r.input.ozone(1));
    EXPECT_EQ(100.0, r.input.ozone(3));
    EXPECT_EQ(280.0 + 0.5 * (280.0 - 250.0), r.input.temp(17));
    EXPECT_EQ(" n_p_lay =  3", r.out[11]);
    EXPECT_EQ(" Ozone profile = 50. 150. 100. 0. 0. 0. 0. 0. 0. 0. 0. 0. 0. 0. 0. 0.", r.out[12]);
    EXPECT_EQ(" Temp  profile = 220. 250. 280. 0. 0. 0. 0. 0. 0. 0. 0. 0. 0. 0. 0. 0.", r.out[13]);
}

// With the standard layers the same deck is misread from the layer count on:
// the count and pressures are taken as ozone.
TEST(Readin, LayerCountUnreadableStopsTheRun) {
    Deck d;
    d.layers = "three";
    const DeckResult r = read_deck(d.text(), 1);
    EXPECT_EQ(1, r.status);
    ASSERT_GE(r.out.size(), 2u);
    EXPECT_EQ(" readin. error reading the # of pressure layers for the umkher-type input file", r.out[r.out.size() - 2]);
    EXPECT_EQ(" readin. n_p_lay =  0", r.out.back());
}

// Items the deck does not hold in a readable form end the run as a read
// failure of the record layer (status 2), naming the deck and the line, also
// for a count read from its count line; the end of the deck inside the layer
// count, read with its errors handled but not its end, with status 3.
TEST(Readin, UnreadableItemsEndTheRun) {
    struct Case {
        const char* what;
        std::string text;
        int prf_type;
        int status;
        const char* where;
    };
    Deck letter_count;
    letter_count.nthet = "two angles";
    Deck letter_pres;
    letter_pres.pres = "one";
    Deck point_in_count;
    point_in_count.naz = "2.0";
    const std::string full = Deck{}.text();
    const Case cases[] = {
        {"count line without a count", letter_count.text(), 0, 2, "file PROF, line 3"},
        {"pressure not a number", letter_pres.text(), 0, 2, "file PROF, line 2"},
        {"point in an integer", point_in_count.text(), 0, 2, "file PROF, line 7"},
        {"deck ends before IPOL", full.substr(0, full.rfind("1\n")), 0, 2, "file PROF"},
        {"deck ends before the layer count", full.substr(0, full.find("15 12")), 1, 3, "file PROF"},
    };
    for (const Case& c : cases) {
        const DeckResult r = read_deck(c.text, c.prf_type);
        EXPECT_EQ(c.status, r.status) << c.what;
        EXPECT_NE(std::string::npos, r.err.find(c.where)) << c.what << ": " << r.err;
    }
}

// A count line is read in its first 80 characters: a count written beyond
// them, or no count at all, is named with the line and the file, and the
// message says which count the line should begin with.
TEST(Readin, CountLineWithoutItsCountSaysWhichCount) {
    struct Case {
        const char* what;
        std::string nthet, nscan;
        const char* where;
        const char* says;
    };
    const Case cases[] = {
        {"NTHET beyond column 80", std::string(85, ' ') + "2", "2", "file PROF, line 3",
         "Input/output error: the line should begin with the number of solar zenith angles (NTHET) within its first "
         "80 characters, which hold no value\n"},
        {"NSCAN not a number", "2", "two scan angles", "file PROF, line 5",
         "Input/output error: the line should begin with the number of scan angles (NSCAN) within its first 80 "
         "characters, but the read met bad integer 'two' (an integer takes only a sign and digits)\n"},
    };
    for (const Case& c : cases) {
        Deck d;
        d.nthet = c.nthet;
        d.nscan = c.nscan;
        const DeckResult r = read_deck(d.text());
        EXPECT_EQ(2, r.status) << c.what;
        EXPECT_NE(std::string::npos, r.err.find(c.where)) << c.what << ": " << r.err;
        EXPECT_NE(std::string::npos, r.err.find(c.says)) << c.what << ": " << r.err;
    }
}

// A deck written on Windows (CRLF line ends) reads as the same deck.
TEST(Readin, WindowsLineEndsReadAsLineEnds) {
    const std::string plain = Deck{}.text();
    std::string crlf;
    for (char ch : plain) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    const DeckResult a = read_deck(plain), b = read_deck(crlf);
    EXPECT_EQ(-1, b.status) << b.err;
    EXPECT_EQ(a.out, b.out);
}

// A count line selects cosines when "mu" stands anywhere in it (case matters).
TEST(Readin, MuOnACountLineSelectsCosines) {
    const double deg = 180.0 / 3.141592653589793;
    struct Case {
        const char* nthet;
        bool cosines;
    };
    const Case cases[] = {
        {"3 mu", true},
        {"3    cosines of the angles: mu0", true},
        {"3 maximum three", true},  // any word holding the two letters
        {"3,mu", true},
        {"3 Mu", false},
        {"3 MU", false},
        {"3 degrees", false},
        {"3", false},
    };
    for (const Case& c : cases) {
        Deck d;
        d.nthet = c.nthet;
        d.theta = c.cosines ? "1.0 0.5 0.0" : "10 20 30";
        const DeckResult r = read_deck(d.text());
        ASSERT_EQ(-1, r.status) << c.nthet;
        if (c.cosines) {
            EXPECT_EQ(" am reading mu ", r.out[3]) << c.nthet;
            EXPECT_EQ(0.0, r.input.THETA(1));
            EXPECT_DOUBLE_EQ(60.0, r.input.THETA(2));
            EXPECT_EQ(std::acos(0.5) * deg, r.input.THETA(2));
            EXPECT_DOUBLE_EQ(90.0, r.input.THETA(3));
            EXPECT_EQ(" THETA =  0. 60.00000000000001 90.", r.out[4]) << c.nthet;
        } else {
            EXPECT_EQ(" THETA =  10. 20. 30.", r.out[3]) << c.nthet;
        }
    }
    // The scan angles the same way
    Deck d;
    d.nscan = "2 mu";
    d.scan = "1.0 0.5";
    const DeckResult r = read_deck(d.text());
    ASSERT_EQ(-1, r.status);
    EXPECT_EQ(" am reading mu ", r.out[5]);
    EXPECT_EQ(0.0, r.input.SCAN(1));
    EXPECT_EQ(std::acos(0.5) * deg, r.input.SCAN(2));
    EXPECT_EQ(r.input.SCAN(2), r.contrl.scan(2));
}

// A count above its limit is echoed as read, reset with a warning, and only
// that many values are read.
TEST(Readin, CountsAboveTheirLimitsAreReset) {
    Deck d;
    d.nthet = "12";
    d.theta = "1 2 3 4 5 6 7 8 9 10 11 12";
    d.nscan = "10";
    d.scan = "1 2 3 4 5 6 7 8 9 10";
    d.naz = "8";
    d.azmth = "1 2 3 4 5 6 7 8";
    d.nalb = "12";
    d.alb = "0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0 1.0";
    d.num_iter = "13";
    d.iter_wl = "1 2 3 4 5 6 7 8 9 10 11 12 13";
    d.iter_num = "1 2 3 4 5 6 7 8 9 10 11 12 13";
    const DeckResult r = read_deck(d.text());
    ASSERT_EQ(-1, r.status);
    auto has = [&](const std::string& line) { return std::find(r.out.begin(), r.out.end(), line) != r.out.end(); };
    EXPECT_TRUE(has(" NTHET =  12"));
    EXPECT_TRUE(has(" chkpar. must reset the value of NTHET from  12  to  10"));
    EXPECT_TRUE(has(" chkpar. must reset the value of NSCAN from  10  to  9"));
    EXPECT_TRUE(has(" chkpar. must reset the value of NAZ from  8  to  7"));
    EXPECT_TRUE(has(" chkpar. must reset the value of NALB from  12  to  11"));
    EXPECT_TRUE(has(" chkpar. must reset the value of NUM_ITER from  13  to  12"));
    EXPECT_TRUE(has(" THETA =  1. 2. 3. 4. 5. 6. 7. 8. 9. 10."));
    EXPECT_EQ(10, r.input.NTHET);
    EXPECT_EQ(9, r.contrl.nscan);
    EXPECT_EQ(7, r.contrl.nazim);
    EXPECT_EQ(11, r.contrl.nalb);
    EXPECT_EQ(12, r.input.NUM_ITER);
    EXPECT_EQ(12, r.input.iter_num(12));
    EXPECT_EQ(1, r.depolt.ipol);  // the items after the lists are still in place

    Deck own;
    own.layers = "17\n1 0.9 0.8 0.7 0.6 0.5 0.4 0.3 0.2 0.1 0.09 0.08 0.07 0.06 0.05 0.04 0.03";
    own.ozone = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17";
    own.temp = "201 202 203 204 205 206 207 208 209 210 211 212 213 214 215 216 217";
    const DeckResult q = read_deck(own.text(), 1);
    ASSERT_EQ(-1, q.status);
    EXPECT_EQ(16, q.input.n_p_lay);
    EXPECT_EQ(1.0, q.input.ozone(16));
}

TEST(Chkpar, WarnsAndResetsOnlyAboveTheLimit) {
    std::ostringstream out, err;
    Io io(out, err);
    int v = 12;
    chkpar(io, v, 10, "NTHET");
    EXPECT_EQ(10, v);
    EXPECT_EQ(" chkpar. must reset the value of NTHET from  12  to  10\n", out.str());
    for (int ok : {10, 0, -5}) {
        int w = ok;
        chkpar(io, w, 10, "NTHET");
        EXPECT_EQ(ok, w);
    }
    EXPECT_EQ(" chkpar. must reset the value of NTHET from  12  to  10\n", out.str());
}

TEST(Readin, SurfacePressureAboveOneAtmIsReset) {
    Deck d;
    d.pres = "1.2";
    const DeckResult r = read_deck(d.text());
    ASSERT_EQ(-1, r.status);
    EXPECT_EQ(" readin. input surface pressure is greater than 1atm.  Will reset it to 1atm.", r.out[1]);
    EXPECT_EQ(" PRES =  1.", r.out[2]);
    EXPECT_EQ(1.0, r.input.PRES);
}

// A count of 0 reads nothing from its list, yet passes over the list's line.
TEST(Readin, EmptyListsStillTakeTheirLines) {
    Deck d;
    d.nscan = "0";
    d.scan = "";
    d.naz = "0";
    d.azmth = "this line is passed over";
    d.num_iter = "0";
    d.iter_wl = "";
    d.iter_num = "";
    const DeckResult r = read_deck(d.text());
    ASSERT_EQ(-1, r.status);
    EXPECT_EQ(0, r.contrl.nscan);
    EXPECT_EQ(0, r.contrl.nazim);
    EXPECT_EQ(2, r.contrl.nalb);
    EXPECT_EQ(0.5, r.contrl.alb(2));
    EXPECT_EQ(0, r.input.NUM_ITER);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(12, r.input.iter_num(k)) << k;
    EXPECT_EQ(1, r.depolt.ipol);
    EXPECT_EQ(" SCAN = ", r.out[5]);
}

TEST(Readin, ShortTitleIsBlankPadded) {
    Deck d;
    d.title = "AB";
    const DeckResult r = read_deck(d.text());
    EXPECT_EQ("AB      ", std::string(r.inchr.PRFNAM.view()));
    EXPECT_EQ("PRFNAM = AB      ", r.out[0]);
}

TEST(Readin, DebugFileNamedButNoTableSwitchedOnIsWarned) {
    const std::vector<std::string> warning = {
        " You have specified the debugging file name to be",
        " dev_nul" + std::string(193, ' '),
        " However no value of jprint(1-8) has been set to 1.",
        " So no debugging file will be written.",
    };
    const DeckResult r = read_deck(Deck{}.text(), 0, true);
    ASSERT_EQ(-1, r.status);
    ASSERT_GE(r.out.size(), 4u);
    EXPECT_EQ(warning, std::vector<std::string>(r.out.end() - 4, r.out.end()));
    EXPECT_EQ(" IPOL =  1", r.out[r.out.size() - 5]);

    Deck d;
    d.jprint = "0 0 0 0 0 0 0 1 1 0";
    const DeckResult on = read_deck(d.text(), 0, true);
    EXPECT_EQ(" IPOL =  1", on.out.back());
    const DeckResult not_named = read_deck(Deck{}.text(), 0, false);
    EXPECT_EQ(" IPOL =  1", not_named.out.back());
}

// Values that would corrupt memory or turn the run into NaN end it with a
// message naming the item and the value.
TEST(Readin, ValuesTheRunCannotSurviveAreRejected) {
    struct Case {
        const char* what;
        void (*change)(Deck&);
        int prf_type;
        const char* message;
    };
    const Case cases[] = {
        {"negative NTHET", [](Deck& d) { d.nthet = "-1"; }, 0,
         " readin. NTHET = -1 is negative: a count cannot be below 0."},
        {"negative NSCAN", [](Deck& d) { d.nscan = "-2 mu"; }, 0,
         " readin. NSCAN = -2 is negative: a count cannot be below 0."},
        {"negative NAZ", [](Deck& d) { d.naz = "-1"; }, 0, " readin. NAZ = -1 is negative: a count cannot be below 0."},
        {"negative NALB", [](Deck& d) { d.nalb = "-3"; }, 0,
         " readin. NALB = -3 is negative: a count cannot be below 0."},
        {"negative NUM_ITER", [](Deck& d) { d.num_iter = "-1"; }, 0,
         " readin. NUM_ITER = -1 is negative: a count cannot be below 0."},
        {"negative sweep count", [](Deck& d) { d.iter_num = "6 -1"; }, 0,
         " readin. iter_num of band 2 is -1 sweeps; a count must lie between 0 and 1000"},
        {"sweep count above the histories", [](Deck& d) { d.iter_num = "1001 8"; }, 0,
         " readin. iter_num of band 1 is 1001 sweeps; a count must lie between 0 and 1000"},
        {"one layer of the deck's own", [](Deck& d) { d.layers = "1\n1.0"; d.ozone = "300"; d.temp = "250"; }, 1,
         " readin. n_p_lay = 1 is below 2: a deck with its own layers needs at least two."},
        {"negative layer count", [](Deck& d) { d.layers = "-4\n"; }, 1,
         " readin. n_p_lay = -4 is below 2: a deck with its own layers needs at least two."},
        {"solar cosine above 1", [](Deck& d) { d.nthet = "2 mu"; d.theta = "0.5 1.5"; }, 0,
         " readin. THETA cosine 2 is 1.5 and lies outside [-1, 1]."},
        {"scan cosine below -1", [](Deck& d) { d.nscan = "1 mu"; d.scan = "-1.25"; }, 0,
         " readin. SCAN cosine 1 is -1.25 and lies outside [-1, 1]."},
        {"IPOL 2", [](Deck& d) { d.ipol = "2"; }, 0, " readin. IPOL = 2 must be 0 (pure Rayleigh) or 1 (depolarised)."},
        {"IPOL -1", [](Deck& d) { d.ipol = "-1"; }, 0,
         " readin. IPOL = -1 must be 0 (pure Rayleigh) or 1 (depolarised)."},
        {"albedo above 1", [](Deck& d) { d.alb = "0.5 1.5"; }, 0, " readin. ALB value 2 = 1.5 lies outside [0, 1]."},
        {"negative albedo", [](Deck& d) { d.alb = "-0.1 0.5"; }, 0, " readin. ALB value 1 = -0.1 lies outside [0, 1]."},
        {"scan angle of 90", [](Deck& d) { d.scan = "0 45 90"; }, 0,
         " readin. SCAN angle 3 is 90. degrees: a scan angle must lie below 90 degrees."},
        {"scan angle beyond 90", [](Deck& d) { d.scan = "95 0 0"; }, 0,
         " readin. SCAN angle 1 is 95. degrees: a scan angle must lie below 90 degrees."},
        {"scan angle of -90", [](Deck& d) { d.scan = "0 -90 0"; }, 0,
         " readin. SCAN angle 2 is -90. degrees: a scan angle must lie below 90 degrees."},
        {"scan cosine 0", [](Deck& d) { d.nscan = "1 mu"; d.scan = "0.0"; }, 0,
         " readin. SCAN angle 1 is 90. degrees: a scan angle must lie below 90 degrees."},
        {"zero layer ozone", [](Deck& d) { d.ozone = "15 12 22 49 0 67 47 24 9.5 3.5 2.0"; }, 0,
         " readin. Ozone of layer 5 (counted from the ground) is 0. DU: every layer needs an ozone amount above 0."},
        {"negative layer ozone", [](Deck& d) { d.ozone = "-15 12 22 49 74 67 47 24 9.5 3.5 2.0"; }, 0,
         " readin. Ozone of layer 1 (counted from the ground) is -15. DU: every layer needs an ozone amount above 0."},
        {"layer ozone beyond a million DU", [](Deck& d) { d.ozone = "15 12 22 49 74 67 47 24 9.5 3.5 1.5e6"; }, 0,
         " readin. Ozone of layer 11 (counted from the ground) is 1500000. DU: a layer holds at most 9999.99 DU."},
        // The input summary prints layer ozone in F7.2: 10000 DU would be asterisks
        {"layer ozone of 10000 DU", [](Deck& d) { d.ozone = "15 12 22 49 74 67 47 24 9.5 10000 2.0"; }, 0,
         " readin. Ozone of layer 10 (counted from the ground) is 10000. DU: a layer holds at most 9999.99 DU."},
        {"equal level pressures", [](Deck& d) { d.layers = "3\n1.0 0.5 0.5"; d.ozone = "100 100 100"; d.temp = "250 250 250"; },
         1,
         " readin. Pressure of level 3 (counted from the ground) is 0.5 atm: level pressures must be positive and "
         "decrease strictly upward."},
        {"pressure rising upward", [](Deck& d) { d.layers = "3\n0.5 1.0 0.1"; d.ozone = "100 100 100"; d.temp = "250 250 250"; },
         1,
         " readin. Pressure of level 2 (counted from the ground) is 1. atm: level pressures must be positive and "
         "decrease strictly upward."},
        {"zero level pressure", [](Deck& d) { d.layers = "3\n1.0 0.5 0"; d.ozone = "100 100 100"; d.temp = "250 250 250"; },
         1,
         " readin. Pressure of level 3 (counted from the ground) is 0. atm: level pressures must be positive and "
         "decrease strictly upward."},
        {"solar zenith angle beyond 180", [](Deck& d) { d.theta = "30 180.5"; }, 0,
         " readin. THETA angle 2 is 180.5 degrees and lies outside [-180, 180]."},
        {"solar zenith angle below -180", [](Deck& d) { d.theta = "-181 30"; }, 0,
         " readin. THETA angle 1 is -181. degrees and lies outside [-180, 180]."},
        {"azimuth beyond 360", [](Deck& d) { d.azmth = "0 360.01"; }, 0,
         " readin. azmth value 2 is 360.01 degrees and lies outside [-360, 360]."},
        {"azimuth below -360", [](Deck& d) { d.azmth = "-400 0"; }, 0,
         " readin. azmth value 1 is -400. degrees and lies outside [-360, 360]."},
    };
    for (const Case& c : cases) {
        Deck d;
        c.change(d);
        const DeckResult r = read_deck(d.text(), c.prf_type);
        EXPECT_EQ(1, r.status) << c.what;
        ASSERT_FALSE(r.out.empty()) << c.what;
        EXPECT_EQ(c.message, r.out.back()) << c.what;
    }
    // The bounds themselves are taken
    void (*const accepted[])(Deck&) = {
        [](Deck& d) { d.theta = "-180 180"; },
        [](Deck& d) { d.azmth = "-360 360"; },
        [](Deck& d) { d.ozone = "9999.99 12 22 49 74 67 47 24 9.5 3.5 2.0"; },
        [](Deck& d) { d.layers = "3\n1.0 0.5 0.4999"; d.ozone = "100 100 100"; d.temp = "250 250 250"; },
    };
    for (auto change : accepted) {
        Deck d;
        change(d);
        const DeckResult r = read_deck(d.text(), d.layers.empty() ? 0 : 1);
        EXPECT_EQ(-1, r.status) << d.text() << (r.out.empty() ? "" : r.out.back());
    }
}

// A layer temperature that no air below the model's top has (150 K in the
// summer mesosphere over the poles, 330 K at the ground in the hottest
// desert) stops the run naming the layer, before any output file is opened.
// Before, such decks ran: layer 9 at 70 K darkened a slanted view 3000 times,
// at 68 K the run met a NaN; layers below 20 K or above 500 K gave
// intensities that jumped from one degree to the next. The layer's number
// counts from the ground, as the deck lists the layers.
TEST(Readin, LayerTemperatureOutsideRealAirIsRefusedNamingTheLayer) {
    const std::string example = "269.76 236.43 216.65 216.65 217.93 222.40 226.95 237.02 250.88 265.54 234.93";
    // The example's temperatures with layer k (from the ground) set to t
    auto with_layer = [&](int k, const std::string& t) {
        std::istringstream in(example);
        std::string list, v;
        for (int j = 1; in >> v; ++j) list += (j == k ? t : v) + " ";
        return list;
    };
    const struct {
        int layer;
        const char* t;
        const char* shown;  // as the message writes it
    } refused[] = {
        {9, "69.5", "69.5"},   {9, "68", "68."},       {3, "5", "5."},          {8, "20", "20."},
        {1, "149.99", "149.99"}, {11, "330.01", "330.01"}, {5, "500", "500."}, {5, "1700", "1700."},
        {2, "1900", "1900."},  {1, "-270", "-270."},
    };
    for (const auto& c : refused) {
        Deck d;
        d.temp = with_layer(c.layer, c.t);
        const DeckResult r = read_deck(d.text());
        EXPECT_EQ(1, r.status) << c.layer << " " << c.t;
        ASSERT_FALSE(r.out.empty());
        EXPECT_EQ(" readin. Temperature of layer " + std::to_string(c.layer) + " (counted from the ground) is " +
                      c.shown + " K: it must lie from 150. K to 330. K, the coldest and the hottest air below the "
                      "model's top.",
                  r.out.back());
    }
    // A deck with its own layers: the layer named among its own
    Deck own;
    own.layers = "3\n1.0 0.5 0.1";
    own.ozone = "100 100 100";
    own.temp = "250 140 220";
    const DeckResult r = read_deck(own.text(), 1);
    EXPECT_EQ(1, r.status);
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(" readin. Temperature of layer 2 (counted from the ground) is 140. K:", r.out.back().substr(0, 68));

    // The bounds themselves, and every layer from 185 K to 320 K, are taken
    for (const std::string& temp : {std::string("150 330 150 330 150 330 150 330 150 330 150"),
                                    std::string("330 150 330 150 330 150 330 150 330 150 330"),
                                    std::string("185 185 185 185 185 185 185 185 185 185 185"),
                                    std::string("320 320 320 320 320 320 320 320 320 320 320")}) {
        Deck d;
        d.temp = temp;
        const DeckResult ok = read_deck(d.text());
        EXPECT_EQ(-1, ok.status) << temp << (ok.out.empty() ? "" : ok.out.back());
    }
}

// A sun below the horizon has no flat direct beam: with ipsudo 0 a solar
// zenith angle beyond 90 degrees (in degrees or as a negative cosine) ends the
// run; on the horizon it is taken, and the spherical beam takes them all.
TEST(Readin, SunBelowTheHorizonIsRejectedForTheFlatBeam) {
    struct Case {
        const char* nthet;
        const char* theta;
        int ipsudo;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {"2 solar zenith angles", "30.0 95.0", 0,
         " readin. THETA angle 2 is 95. degrees: the flat direct beam (ipsudo = 0) needs the sun at or above the "
         "horizon, 90 degrees at most; the spherical beam (ipsudo = 1) takes the sun below it."},
        {"2 solar zenith angles", "-90.5 30.0", 0,
         " readin. THETA angle 1 is -90.5 degrees: the flat direct beam (ipsudo = 0) needs the sun at or above the "
         "horizon, 90 degrees at most; the spherical beam (ipsudo = 1) takes the sun below it."},
        {"2 mu", "0.5 -0.1", 0, ""},
        {"2 solar zenith angles", "90.0 0.0", 0, nullptr},
        {"2 solar zenith angles", "30.0 95.0", 1, nullptr},
        {"2 mu", "0.5 -0.1", 1, nullptr},
    };
    for (const Case& c : cases) {
        Deck d;
        d.nthet = c.nthet;
        d.theta = c.theta;
        const DeckResult r = read_deck(d.text(), 0, false, c.ipsudo);
        const std::string what = std::string(c.theta) + " ipsudo " + std::to_string(c.ipsudo);
        if (c.message == nullptr) {
            EXPECT_EQ(-1, r.status) << what;
            continue;
        }
        EXPECT_EQ(1, r.status) << what;
        ASSERT_FALSE(r.out.empty()) << what;
        EXPECT_EQ(" readin. THETA angle", r.out.back().substr(0, 20)) << what;
        if (*c.message) {
            EXPECT_EQ(c.message, r.out.back()) << what;
        }
    }
}

// The model grid keeps at least three levels only when the surface lies
// below its second level, 5.2e-5 atm (about 70 km up).
TEST(Readin, SurfaceAboveTheModelGridIsRejected) {
    EXPECT_NEAR(5.208e-5, min_surface_pressure(), 1e-8);
    for (const char* pres : {"0.0", "-1.0", "1.0e-5", "5.2e-5"}) {
        Deck d;
        d.pres = pres;
        const DeckResult r = read_deck(d.text());
        EXPECT_EQ(1, r.status) << pres;
        ASSERT_FALSE(r.out.empty());
        EXPECT_EQ(" readin. PRES =", r.out.back().substr(0, 15)) << pres;
        EXPECT_NE(std::string::npos, r.out.back().find("atm leaves fewer than three model levels: the surface pressure "
                                                       "must exceed 0.0000520795"))
            << r.out.back();
    }
    for (const char* pres : {"5.3e-5", "0.001", "1"}) {
        Deck d;
        d.pres = pres;
        EXPECT_EQ(-1, read_deck(d.text()).status) << pres;
    }
}

}  // namespace
}  // namespace veskal
