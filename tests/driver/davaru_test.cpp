#include <gtest/gtest.h>

#include "support/scratch.h"

namespace veskal {
namespace {

TEST(Davaru, BannerLineWithItsTrailingBlanks) {
    test::ScratchDir dir;
    std::string out;
    int status = test::run_program("", &out);
    ASSERT_EQ(0, status);
    EXPECT_EQ(" davaru. This is VESKAL version:$Revision: 2.24 $             \n", out.substr(0, out.find('\n') + 1));
}

}  // namespace
}  // namespace veskal
