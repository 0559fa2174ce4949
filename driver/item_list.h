#pragma once
// A list of the items of one formatted or unformatted record, held in a
// fixed array: records whose items interleave several arrays (a table row of
// index, angle and value per scan angle) or gather pieces of many records,
// built inside the wavelength and angle loops without allocating.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "io/io.h"

namespace veskal {

template <std::size_t N>
class ItemList {
public:
    // Each item refers to its value, which must outlive the write.
    template <class T>
    void add(const T& value) {
        if (n_ == N) {
            std::fprintf(stderr, "ItemList: more than %zu items in one record\n", N);
            std::abort();
        }
        items_[n_++] = detail::out_item(value);
    }
    std::span<const OutItem> span() const { return {items_.data(), n_}; }

private:
    std::array<OutItem, N> items_{};
    std::size_t n_ = 0;
};

}  // namespace veskal
