#include "driver/davaru.h"

namespace veskal {

namespace {
// Revision text of the banner, 30 characters.
constexpr std::string_view rcsrev = "$Revision: 2.24 $             ";
}  // namespace

void davaru(Io& io, Run& /*run*/, const std::vector<std::string>& /*args*/) {
    // Banner: two text items of one free-format record, joined without a blank
    io.print(6, "davaru. This is VESKAL version:", rcsrev);
    stop(io, 0);
}

}  // namespace veskal
