/*
 * Refusals go through the refuse lambda, which prints the setting and what to set instead and
 * marks the run; the check at the end stops it with status 1.
 */
#include "driver/require_built.h"

#include <string>

namespace veskal {

void require_built(Io& io, const Switches& /*sw*/, const In& /*in*/, const Cgas2& /*cgas2*/) {
    bool refused = false;
    [[maybe_unused]] auto refuse = [&](const std::string& what, const std::string& instead) {
        io.print(6, "davaru. " + what + " is not available in this build; " + instead + ".");
        refused = true;
    };

    if (refused) stop(io, 1);
}

}  // namespace veskal
