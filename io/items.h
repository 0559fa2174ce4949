#pragma once
// Item lists of formatted records whose length is known only at run time (the
// debug tables that list every model level in one record).

#include <span>
#include <vector>

#include "io/io.h"
#include "parameter.h"

namespace veskal {

// The items of one record. Each item refers to its value, which must outlive
// the write.
class RecordItems {
public:
    template <class T>
    void add(const T& value) { items_.push_back(detail::out_item(value)); }
    std::span<const OutItem> span() const { return items_; }
    void write(Io& io, int unit, std::string_view fmt) const { io.write_items(unit, fmt, span()); }

private:
    std::vector<OutItem> items_;
};

// The integers 0..nlev, or 0..muser where a user profile has more levels,
// for level numbers written as items: level_number(i) == i.
inline const int& level_number(int i) {
    static const auto table = [] {
        constexpr int last = nlev > muser ? nlev : muser;
        std::vector<int> t(last + 1);
        for (int n = 0; n <= last; ++n) t[n] = n;
        return t;
    }();
    return table[i];
}

}  // namespace veskal
