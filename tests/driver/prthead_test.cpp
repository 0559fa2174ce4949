#include "driver/prthead.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/default_header.h"
#include "driver/readin.h"
#include "support/scratch.h"

namespace veskal {
namespace {

struct Header {
    std::vector<std::string> out;      // standard output
    std::vector<std::string> listing;  // the listing file
};

Header header(const Switches& sw, const In& in, const Cfilenames& fn, Cgas2& g) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    {
        Io io(out, err);
        io.open(23, "listing");
        prthead(io, sw, in, fn, g);
        io.close(23);
    }
    return {test::split_lines(out.str()), test::file_lines("listing")};
}

// The header of the default configuration on standard output and, line
// for line the same, in the listing file.
TEST(Prthead, DefaultHeaderOnStandardOutputAndListing) {
    const std::vector<std::string>& expected = test::default_header;
    Switches sw;
    In in;
    Cfilenames fn;
    Cgas2 g;
    const Header h = header(sw, in, fn, g);
    EXPECT_EQ(expected, h.out);
    EXPECT_EQ(expected, h.listing);
    EXPECT_TRUE(g.gasprffn(1).blank());  // no further gas, no names
}

// The sentences follow the switches; the switch rows show every value.
TEST(Prthead, SentencesAndRowsFollowTheConfiguration) {
    Switches sw;
    sw.lsphout = false;
    sw.ldown = true;
    sw.prf_type = 1;
    sw.lo2abs = true;
    sw.gc_type = 0;
    sw.irefrac = 1;
    In in;
    in.ipsudo = 0;
    Cfilenames fn;
    fn.inprffn = std::string(200, 'd');  // no blank: the whole name
    fn.coeffn = "my coe";                // up to its first blank
    Cgas2 g;
    g.ngas = 3;
    const Header h = header(sw, in, fn, g);
    ASSERT_EQ(53u, h.out.size());
    EXPECT_EQ(" The solution is NOT corrected for the sphericity of the out-going beam.", h.out[1]);
    EXPECT_EQ(" The direct solar beam is attenuated to the zenith in a FLAT atmosphere.", h.out[2]);
    EXPECT_EQ(" 3  absorbing gases are used in the model.", h.out[3]);
    EXPECT_EQ(" Will compute the tranmitted radiance to the surface.", h.out[4]);
    EXPECT_EQ(" Will use the umkher profile.", h.out[5]);
    EXPECT_EQ("     lsphout                F", h.out[10]);
    EXPECT_EQ("     ldown                  T", h.out[12]);
    EXPECT_EQ("     lo2abs                 T", h.out[15]);
    EXPECT_EQ("     ngas                   3", h.out[32]);
    EXPECT_EQ("     ipsudo                 0", h.out[33]);
    EXPECT_EQ("     gc_type                0", h.out[34]);
    EXPECT_EQ("     prf_type               1", h.out[35]);
    EXPECT_EQ("     irefrac                1", h.out[36]);
    EXPECT_EQ("     inprffn =          " + std::string(200, 'd'), h.out[41]);
    EXPECT_EQ("     coeffn  =          my ", h.out[47]);
    EXPECT_EQ(h.out, h.listing);

    // The further gases' file names, made here and nowhere else
    EXPECT_EQ(FText<8>("gas2.prf"), g.gasprffn(1));
    EXPECT_EQ(FText<8>("gas2.coe"), g.gascoefn(1));
    EXPECT_EQ(FText<8>("gas3.prf"), g.gasprffn(2));
    EXPECT_EQ(FText<8>("gas3.coe"), g.gascoefn(2));
    EXPECT_TRUE(g.gasprffn(3).blank());

    // A spherical direct beam along the line of sight reads as spherical
    in.ipsudo = 2;
    EXPECT_EQ(" The direct solar beam is attenuated to the zenith in a SPHERICAL atmosphere.",
              header(sw, in, fn, g).out[2]);
}

TEST(Prthead, UserProfileSentenceCarriesTheWholeName) {
    Switches sw;
    sw.prf_type = 2;
    In in;
    Cfilenames fn;
    Cgas2 g;
    const Header h = header(sw, in, fn, g);
    EXPECT_EQ(" Will use the user input profile user.prf" + std::string(192, ' '), h.out[5]);
}

struct Summary {
    std::unique_ptr<Input> input = std::make_unique<Input>();
    Inchr inchr;
    Contrl contrl;
    Switches sw;
};

std::vector<std::string> summary_lines(const Summary& s) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    {
        Io io(out, err);
        io.open(23, "listing");
        input_summary(io, *s.input, s.inchr, s.contrl, s.sw);
        io.close(23);
    }
    EXPECT_EQ("", out.str());  // the listing file only
    return test::file_lines("listing");
}

// The input summary, worked out from its format texts: the tab to column 10
// or 12 overwrites the last letter of the longer labels, and a list longer
// than its format text starts the whole text again on a new line.
TEST(InputSummary, LinesAsTheirFormatTextsLayThemOut) {
    Summary s;
    Input& in = *s.input;
    s.inchr.PRFNAM = "TEST01";
    in.PRES = 0.95;
    in.NTHET = 2;
    in.THETA(1) = 30.0;
    in.THETA(2) = 60.0;
    in.NSCAN = 3;
    in.SCAN(1) = 0.0;
    in.SCAN(2) = 20.0;
    in.SCAN(3) = 45.5;
    in.START = 3100.0;
    in.stop = 3110.0;
    const double ozone[] = {2.0, 3.5, 9.5, 24.0, 47.0, 67.0, 74.0, 49.0, 22.0, 12.0, 15.0};
    const double temp[] = {235.0, 266.0, 251.0, 237.0, 227.0, 222.0, 218.0, 217.0, 217.0, 236.0, 270.0};
    for (int k = 1; k <= 11; ++k) {
        in.ozone(k) = ozone[k - 1];
        in.temp(k) = temp[k - 1];
    }
    in.temp(17) = 287.0;  // not listed
    s.contrl.nazim = 2;
    s.contrl.azmth(2) = 90.0;
    s.contrl.nalb = 2;
    s.contrl.alb(2) = 0.5;
    for (int k = 1; k <= 10; ++k) s.sw.jprint(k) = k == 9 ? 1 : 0;

    const std::vector<std::string> expected = {
        " ***** TEST01   *****",
        "",
        "",
        " ***** input *****",
        "",
        "",
        " pres....0.95",
        " nthet...   2",
        " nscan...   3",
        " nazim...   2",
        " nalb....   2",
        " wavelength range... 3100.00 to  3110.00",
        " evalit evalrf expone itrate opthik relayr  slant tbprnt  sumry   nval",
        "    0      0      0      0      0      0      0      0      1      0",
        "",
        " zorq lay      1      2      3      4      5      6      7      8      9     10     11",
        " ozone amt    2.00   3.50   9.50  24.00  47.00  67.00  74.00  49.00  22.00  12.00  15.00",
        " ozone amt    0.00   0.00   0.00   0.00   0.00",
        " layer tmp  235.00 266.00 251.00 237.00 227.00 222.00 218.00 217.00 217.00 236.00 270.00",
        " layer tmp    0.00   0.00   0.00   0.00   0.00",
        "",
        " sza #         1      2",
        " sza         30.00  60.00",
        " scan angle   0.00  20.00  45.50",
        " azm  angle   0.00  90.00",
        " albedos      0.00   0.50",
    };
    EXPECT_EQ(expected, summary_lines(s));

    // Eleven albedos: eight on the first line, three after the label again
    s.contrl.nalb = 11;
    for (int k = 1; k <= 11; ++k) s.contrl.alb(k) = 0.1 * (k - 1);
    const std::vector<std::string> lines = summary_lines(s);
    ASSERT_EQ(expected.size() + 1, lines.size());
    EXPECT_EQ(" albedos      0.00   0.10   0.20   0.30   0.40   0.50   0.60   0.70", lines[lines.size() - 2]);
    EXPECT_EQ(" albedos      0.80   0.90   1.00", lines.back());

    // The largest layer ozone and temperature a deck may give still print
    s.contrl.nalb = 2;
    in.ozone(1) = max_layer_ozone;
    in.temp(1) = 9999.99;
    const std::vector<std::string> largest = summary_lines(s);
    EXPECT_EQ(" ozone amt 9999.99   3.50   9.50  24.00  47.00  67.00  74.00  49.00  22.00  12.00  15.00", largest[16]);
    EXPECT_EQ(" layer tmp 9999.99 266.00 251.00 237.00 227.00 222.00 218.00 217.00 217.00 236.00 270.00", largest[18]);
}

}  // namespace
}  // namespace veskal
