// The debug tables of one solar zenith angle, line by line as worked out from
// their format texts: two scan angles, two azimuths, one albedo.

#include "driver/tbprnt.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace veskal {
namespace {

std::string blanks(int n) { return std::string(std::size_t(n), ' '); }

TEST(Tbprnt, TablesOfOneSolarZenithAngle) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    Io io(out, err);
    auto c = std::make_unique<Contrl>();
    auto o = std::make_unique<Out>();
    auto t = std::make_unique<Totals>();
    c->nscan = 2;
    c->nazim = 2;
    c->nalb = 1;
    c->scan(1) = 0.0;
    c->scan(2) = 45.0;
    c->azmth(1) = 0.0;
    c->azmth(2) = 90.0;
    c->alb(1) = 0.8;
    o->sb = 0.25;
    o->qr(1) = 0.5;
    o->tnstr(1) = 0.125;
    o->tnstr(2) = 0.0625;
    o->fs = 0.5;
    o->gg = 0.25;
    o->ei0(1, 1) = 0.1;
    o->ei0(2, 1) = 0.2;
    o->ei0(1, 2) = 9.0;  // azimuth 2: not in the table of azimuth 1
    o->ei1(1, 1) = -0.5;
    o->ei1(1, 2) = 0.0;
    o->ei1(2, 1) = 1.5;
    o->ei1(2, 2) = -1e-3;
    o->ei2(1, 1) = 0.75;
    o->ei2(1, 2) = -0.75;
    o->ei2(2, 1) = 2e-5;
    o->ei2(2, 2) = 123.0;
    t->ristar(1, 1) = 0.3;
    t->ristar(2, 1) = 0.03;
    t->eitot(1, 1, 1) = 1.0;
    t->eitot(1, 2, 1) = 2.0;
    t->eitot(2, 1, 1) = 3.0;
    t->eitot(2, 2, 1) = 4.0;
    io.open(33, "dev_nul");
    tbprnt(io, 30.0, *c, *o, *t);
    io.close(33);

    const std::vector<std::string> expected = {
        "tbprt. debugging output-----",
        // Angle, sb and the albedo factors: the page mark 1, the angle from
        // column 50; the trailing skips of the groups write nothing
        "1" + blanks(48) + "thnot=  30.00",
        "",
        "",
        " sb=     0.250000D+00",
        "",
        " qr(11)= ",
        blanks(13) + "0.500000D+00",
        // Diffuse transmission per scan angle: the last group again per line
        "     theta       tenstr",
        "",
        "  1     0.00  0.125000D+00",
        "  2    45.00  0.625000D-01",
        // Fluxes and the intensity of azimuth 1
        "",
        "",
        "",
        " azimuth angle independent data  for thenot=  30.00",
        "",
        " fs= 0.500000D+00     gg= 0.250000D+00",
        "",
        "     theta     eizero",
        "  1    0.00  0.100000D+00",
        "  2   45.00  0.200000D+00",
        // First harmonic: azimuths across, a row per scan angle
        "",
        "",
        blanks(11) + "theta/phi table for eiaz1 term" + blanks(10) + "thenot=  30.00",
        "",
        " theta",
        blanks(10) + "  0.00" + blanks(7) + " 90.00",
        "   0.00 -.500000D+00 0.000000D+00",
        "  45.00 0.150000D+01 -.100000D-02",
        "",
        "",
        blanks(11) + "theta/phi table for eiaz2 term" + blanks(10) + "thenot=  30.00",
        "",
        " theta",
        blanks(10) + "  0.00" + blanks(7) + " 90.00",
        "   0.00 0.750000D+00 -.750000D+00",
        "  45.00 0.200000D-04 0.123000D+03",
        // The albedo: reflected intensity per scan angle, total per azimuth
        "",
        " albedo= 0.80",
        "",
        " istar-- total reflected intensity for current albedo and polar look angles",
        " ristar(15,11)= ",
        blanks(15) + "0.300000D+00 0.300000D-01",
        "",
        "",
        blanks(11) + "theta/phi table for total intensity for thenot=  30.00 and albedo= 0.80",
        "",
        " theta ",
        blanks(10) + "  0.00" + blanks(7) + " 90.00",
        "   0.00 0.100000D+01 0.200000D+01",
        "  45.00 0.300000D+01 0.400000D+01",
    };
    EXPECT_EQ(expected, test::file_lines("dev_nul"));
}

}  // namespace
}  // namespace veskal
