#include "numerics/arrays.h"

#include <utility>

#include "numerics/span1.h"

namespace veskal {

namespace {

template <class T>
void zero_range(std::span<T> arr, int i1, int i2) {
    const Span1<T> a(arr);
    for (int i = i1; i <= i2; ++i) a(i) = T(0);
}

// Swap element i with element n + 1 - i for i = 1 .. n/2; an odd n leaves the
// middle element where it is.
template <class T>
void reverse_leading(std::span<T> arr, int n) {
    const Span1<T> a(arr);
    for (int i = 1; i <= n / 2; ++i) std::swap(a(i), a(n + 1 - i));
}

}  // namespace

void zeroout1dr(std::span<double> a, int /*ndim*/, int i1, int i2) { zero_range(a, i1, i2); }
void zeroout1di(std::span<int> a, int /*ndim*/, int i1, int i2) { zero_range(a, i1, i2); }
void revrarr(std::span<double> a, int n) { reverse_leading(a, n); }
void reviarr(std::span<int> a, int n) { reverse_leading(a, n); }

}  // namespace veskal
