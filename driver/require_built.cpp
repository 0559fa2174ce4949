#include "driver/require_built.h"

#include <string>

namespace veskal {

void require_built(Io& io, const Switches& sw, const In& in, const Cgas2& /*cgas2*/) {
    bool refused = false;
    auto refuse = [&](const std::string& what, const std::string& instead) {
        io.print(6, "davaru. " + what + " is not available in this build; " + instead + ".");
        refused = true;
    };

    if (in.ipsudo == 1 && sw.irefrac == 1)
        refuse("The refracted direct solar beam (ipsudo = 1, irefrac = 1)", "set irefrac = 0 in the keyword file ENV");

    if (refused) stop(io, 1);
}

}  // namespace veskal
