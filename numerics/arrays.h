#pragma once
// Clearing and reversing the leading elements of one-dimensional tables (the
// ray tracer's per-ray tables). Arrays are indexed from 1; the caller keeps the
// indices within its array (the declared size is accepted and not used).

#include <span>

namespace veskal {

// Elements i1 .. i2 of `a` become 0.0 (nothing when i2 < i1).
void zeroout1dr(std::span<double> a, int ndim, int i1, int i2);
// Elements i1 .. i2 of `a` become 0 (nothing when i2 < i1).
void zeroout1di(std::span<int> a, int ndim, int i1, int i2);
// Elements 1 .. n of `a` in reverse order (nothing when n < 2).
void revrarr(std::span<double> a, int n);
// Elements 1 .. n of `a` in reverse order (nothing when n < 2).
void reviarr(std::span<int> a, int n);

}  // namespace veskal
