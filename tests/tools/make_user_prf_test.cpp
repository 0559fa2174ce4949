/*
 * Runs the make_user_prf generator, named by VESKAL_MAKE_USER_PRF, on the example deck's PROF in a
 * fresh scratch directory and checks that its output equals the committed examples/user.prf byte
 * for byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/scratch.h"

namespace veskal {
namespace {

const std::string examples = VESKAL_EXAMPLES;

TEST(MakeUserPrf, CommittedProfileEqualsGeneratorOutput) {
    test::ScratchDir dir;
    const std::string cmd = std::string("'") + VESKAL_MAKE_USER_PRF + "' '" + examples + "/PROF' user.prf";
    ASSERT_EQ(0, std::system(cmd.c_str()));
    const std::string made = test::slurp("user.prf");
    const std::string committed = test::slurp(examples + "/user.prf");
    ASSERT_FALSE(committed.empty());
    // Both files are read in binary, so line endings count in the comparison too.
    EXPECT_TRUE(made == committed) << "examples/user.prf differs from the generator's output: remake it with\n"
                                   << "  make_user_prf examples/PROF examples/user.prf";
}

}  // namespace
}  // namespace veskal
