#pragma once
// One-based element access to an array that a caller hands over as a span, so
// that the numerical routines read with the indices of their formulas: x(i)
// is the i-th table point, x(1) the first. With VESKAL_BOUNDS_CHECK (the
// sanitizer build) every index is checked against the span's length.

#include <cstddef>
#include <span>

#include "farray.h"

namespace veskal {

template <class T>
class Span1 {
public:
    explicit Span1(std::span<T> s) : p_(s.data()), n_(int(s.size())) {}
    T& operator()(int i) const {
        VESKAL_IDX("1st", i, n_);
        return p_[i - 1];
    }
    int extent() const { return n_; }

private:
    T* p_;
    int n_;
};

}  // namespace veskal
