#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "farray.h"
#include "numerics/arrays.h"

namespace veskal {
namespace {

// Elements 1..8 hold 1..8; element 9 is a guard beyond every range below.
template <class T>
FArray1<T, 9> counting() {
    FArray1<T, 9> a{};
    for (int i = 1; i <= 9; ++i) a(i) = T(i);
    return a;
}

TEST(Zeroout1dr, ClearsExactlyTheClosedRange) {
    struct Case { int i1, i2; };
    for (Case c : {Case{3, 6}, Case{4, 4}, Case{5, 4}, Case{1, 8}, Case{8, 1}}) {
        SCOPED_TRACE(testing::Message() << "i1 = " << c.i1 << ", i2 = " << c.i2);
        auto a = counting<double>();
        zeroout1dr(a, 9, c.i1, c.i2);
        for (int i = 1; i <= 9; ++i) EXPECT_EQ((i >= c.i1 && i <= c.i2) ? 0.0 : double(i), a(i)) << i;
    }
}

TEST(Zeroout1di, ClearsExactlyTheClosedRange) {
    struct Case { int i1, i2; };
    for (Case c : {Case{2, 5}, Case{7, 7}, Case{3, 2}}) {
        SCOPED_TRACE(testing::Message() << "i1 = " << c.i1 << ", i2 = " << c.i2);
        auto a = counting<int>();
        zeroout1di(a, 9, c.i1, c.i2);
        for (int i = 1; i <= 9; ++i) EXPECT_EQ((i >= c.i1 && i <= c.i2) ? 0 : i, a(i)) << i;
    }
}

// Reversing the first n elements: element i takes the value n + 1 - i, the
// elements beyond n keep theirs (odd n keeps its middle element, n < 2 changes
// nothing).
TEST(Revrarr, ReversesLeadingElementsOnly) {
    for (int n : {0, 1, 2, 5, 8}) {
        SCOPED_TRACE(testing::Message() << "n = " << n);
        auto a = counting<double>();
        revrarr(a, n);
        for (int i = 1; i <= 9; ++i) EXPECT_EQ(i <= n ? double(n + 1 - i) : double(i), a(i)) << i;
    }
}

TEST(Reviarr, ReversesLeadingElementsOnly) {
    for (int n : {0, 1, 4, 7}) {
        SCOPED_TRACE(testing::Message() << "n = " << n);
        auto a = counting<int>();
        reviarr(a, n);
        for (int i = 1; i <= 9; ++i) EXPECT_EQ(i <= n ? n + 1 - i : i, a(i)) << i;
    }
}

}  // namespace
}  // namespace veskal
