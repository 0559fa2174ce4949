/*
 * Checks that tfromzp, given fresh records whose altitude splines were never set, stops the run by
 * throwing RunStop with status 1 and writes its warning to the output stream.
 */
#include "atmosphere/tfromzp.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace veskal {
namespace {

TEST(Tfromzp, StopsWhenTheAltitudeSplinesAreNotSet) {
    std::ostringstream out, err;
    Io io(out, err);
    auto atm_101 = std::make_unique<Atm101>();
    Atm11 atm_11;
    Input input;
    input.n_p_lay = 11;
    const Switches switches;
    const Consts consts;
    try {
        tfromzp(io, *atm_101, atm_11, input, switches, consts);
        // Reached only when tfromzp returns instead of throwing, so a silent return fails the
        // test.
        FAIL() << "no stop";
    } catch (const RunStop& s) {
        EXPECT_EQ(1, s.status);
    }
    // The warning is compared whole, so any change to its wording breaks this test.
    EXPECT_EQ(
        " tfromzp.  DANGER...DANGER...YOUNG VORANDEL!!!!\n"
        "   The splines needed for tfromzp have not been set.\n"
        "   This may be due to the routine set_p11_z11_spline\n"
        "   not being called.\n"
        "   Will stop not and allow you to correct this.\n",
        out.str());
}

}  // namespace
}  // namespace veskal
