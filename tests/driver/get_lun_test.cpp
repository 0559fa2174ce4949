#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "driver/get_lun.h"
#include "support/scratch.h"

namespace veskal {
namespace {

TEST(GetLun, LowestFreeNumberAndNoStateOfItsOwn) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    Io io(out, err);
    int a = 0, b = 0;
    get_lun(io, a);
    get_lun(io, b);
    EXPECT_EQ(10, a);
    EXPECT_EQ(10, b);  // nothing opened in between: the same number
    // The flux text file still open: the unformatted flux file gets a number of its own.
    io.open(a, "fluxout.asc");
    get_lun(io, b);
    EXPECT_EQ(11, b);
    // Closed, the number is free again.
    free_lun(io, a);
    EXPECT_FALSE(io.is_open(10));
    get_lun(io, b);
    EXPECT_EQ(10, b);
}

TEST(GetLun, SkipsTheFixedNumbersAndReportsExhaustion) {
    test::ScratchDir dir;
    std::ostringstream out, err;
    Io io(out, err);
    // Taking every number of the pool in turn, each file left open.
    std::vector<int> handed;
    for (;;) {
        int n = 0;
        get_lun(io, n);
        if (n < 0) break;
        ASSERT_LE(handed.size(), 91u);
        handed.push_back(n);
        io.open(n, "f" + std::to_string(n));
    }
    std::vector<int> expected;
    for (int n = 10; n <= 100; ++n)
        if (n != 12 && n != 22 && n != 23 && n != 25 && n != 33 && n != 40) expected.push_back(n);
    EXPECT_EQ(expected, handed);
    EXPECT_EQ(" All the Logical Unit Numbers between  10  and  100  are all in use.\n", err.str());
    EXPECT_EQ("", out.str());
}

TEST(GetLun, APoolFileNeverSharesAFixedStream) {
    // The user atmosphere table is written on stream 12 while the iteration,
    // flux text and contribution files hold pool streams: the contribution
    // file keeps its own stream and its lines.
    test::ScratchDir dir;
    std::ostringstream out, err;
    Io io(out, err);
    int iter = 0, flux = 0, contrb = 0;
    get_lun(io, iter);
    io.open(iter, "iter.dat", Status::unknown, Form::unformatted);
    get_lun(io, flux);
    io.open(flux, "fluxout.asc");
    get_lun(io, contrb);
    io.open(contrb, "contrb.out");
    EXPECT_EQ(13, contrb);
    io.open(12, "atm_user.out");
    io.write(12, "('VESKAL user atmosphere model')");
    io.close(12);
    io.write(contrb, "('# of levels = ',i5)", 150);
    io.close_all();
    EXPECT_EQ("# of levels =   150\n", test::slurp("contrb.out"));
    EXPECT_EQ("VESKAL user atmosphere model\n", test::slurp("atm_user.out"));
}

}  // namespace
}  // namespace veskal
