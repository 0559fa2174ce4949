// The summary file: its heading and the rows of one solar zenith angle, laid
// out column by column as worked out from the format texts.

#include "solver/sumry.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace veskal {
namespace {

// Places text at column col (counted from 1) of a line, blank padded.
void put(std::string& line, int col, const std::string& text) {
    if (line.size() < std::size_t(col - 1 + text.size())) line.resize(col - 1 + text.size(), ' ');
    line.replace(col - 1, text.size(), text);
}

TEST(Sumry, HeadingNamesEachColumnAtItsTab) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    Io io(out, err);
    io.open(9, "sumry.dat");
    write_sumry_heading(io);
    io.close(9);
    std::string expected;
    const std::pair<int, const char*> heads[] = {{1, "Wavelength"}, {12, "sza"}, {19, "theta"},
                                                 {26, "phi"},       {34, "eil"}, {45, "eir"},
                                                 {57, "eitot"},     {70, "pol"}, {77, "alb"}};
    for (const auto& [col, text] : heads) put(expected, col, text);
    EXPECT_EQ((std::vector<std::string>{expected}), test::file_lines("sumry.dat"));
}

// Two albedos, two azimuths and three scan angles: twelve rows, albedo
// outermost and scan angle innermost, each 80 columns. I_l and I_r in
// exponent form with one digit before the point, the sum with six decimals,
// the polarisation with its sign.
TEST(Sumry, RowsRunAlbedoThenAzimuthThenScanAngle) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    Io io(out, err);
    auto c = std::make_unique<Contrl>();
    auto b = std::make_unique<Buff4>();
    Atmos atmos;
    atmos.wavlen = 3120.5;
    c->nalb = 2;
    c->nazim = 2;
    c->nscan = 3;
    c->nthet = 2;
    c->theta(1) = 0.0;
    c->theta(2) = 30.0;
    const double scan[3] = {0.0, 45.0, 70.25};
    for (int k = 1; k <= 3; ++k) c->scan(k) = scan[k - 1];
    c->azmth(1) = 0.0;
    c->azmth(2) = 90.0;
    c->alb(1) = 0.0;
    c->alb(2) = 0.8;
    // Values that tell the rows apart: I_l = 0.5 k + 0.05 j + 0.005 a
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 2; ++j)
            for (int a = 1; a <= 2; ++a) {
                b->eittl(k, j, a) = 0.5 * k + 0.05 * j + 0.005 * a;
                b->eittr(k, j, a) = 0.25;
                b->eitotz(k, j, a) = b->eittl(k, j, a) + 0.25;
                b->polz(k, j, a) = -0.3125 * k;
            }
    io.open(9, "sumry.dat");
    sumry(io, 2, atmos, *c, *b);
    io.close(9);

    const std::vector<std::string> rows = test::file_lines("sumry.dat");
    ASSERT_EQ(12u, rows.size());
    const char* const scans[3] = {"   0.00", "  45.00", "  70.25"};
    const char* const azims[2] = {"   0.00", "  90.00"};
    const char* const albs[2] = {"  0.000", "  0.800"};
    // I_l to three decimals in 1pe11.3 and their sums in f11.6
    const char* const eil[3][2][2] = {{{"  5.550E-01", "  5.600E-01"}, {"  6.050E-01", "  6.100E-01"}},
                                      {{"  1.055E+00", "  1.060E+00"}, {"  1.105E+00", "  1.110E+00"}},
                                      {{"  1.555E+00", "  1.560E+00"}, {"  1.605E+00", "  1.610E+00"}}};
    const char* const sum[3][2][2] = {{{"   0.805000", "   0.810000"}, {"   0.855000", "   0.860000"}},
                                      {{"   1.305000", "   1.310000"}, {"   1.355000", "   1.360000"}},
                                      {{"   1.805000", "   1.810000"}, {"   1.855000", "   1.860000"}}};
    const char* const pol[3] = {"     -0.312", "     -0.625", "     -0.938"};
    int r = 0;
    for (int a = 1; a <= 2; ++a)
        for (int j = 1; j <= 2; ++j)
            for (int k = 1; k <= 3; ++k) {
                const std::string expected = std::string(" 3120.5") + " " + "  30.00" + scans[k - 1] + azims[j - 1] +
                                             eil[k - 1][j - 1][a - 1] + "  2.500E-01" + sum[k - 1][j - 1][a - 1] +
                                             pol[k - 1] + albs[a - 1];
                EXPECT_EQ(80u, expected.size());
                EXPECT_EQ(expected, rows[r]) << "albedo " << a << " azimuth " << j << " scan " << k;
                ++r;
            }
}

}  // namespace
}  // namespace veskal
