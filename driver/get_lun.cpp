#include "driver/get_lun.h"

#include <algorithm>
#include <array>

namespace veskal {

namespace {
constexpr int first_lun = 10;
constexpr int last_lun = 100;
// Numbers inside the range that fixed-number files use: the keyword file and
// the user atmosphere table (12), the input deck (22), the listing file (23),
// the user profile (25), the debug file (33), the N-value file (40). Handing
// one of them out would let a fixed-number file open later close the pool's.
constexpr std::array<int, 6> fixed_luns = {12, 22, 23, 25, 33, 40};
}  // namespace

void get_lun(Io& io, int& n) {
    for (int lun = first_lun; lun <= last_lun; ++lun) {
        if (std::find(fixed_luns.begin(), fixed_luns.end(), lun) != fixed_luns.end()) continue;
        if (!io.is_open(lun)) {
            n = lun;
            return;
        }
    }
    io.print(0, "All the Logical Unit Numbers between ", first_lun, " and ", last_lun, " are all in use.");
    n = -1;
}

void free_lun(Io& io, int n) { io.close(n); }

}  // namespace veskal
