/*
 * Ends the run with status 1 when a value is NaN or infinite, after printing one line that names
 * the routine, the value and the file it was meant for.
 */
#include "atmosphere/require_finite.h"

#include <cmath>
#include <string>

namespace veskal {

void require_finite(Io& io, std::string_view routine, std::string_view what, double value, std::string_view file) {
    if (std::isfinite(value)) return;
    std::string head(routine);
    head += ". The ";
    head += what;
    head += " is";
    // The message is assembled as separate print items rather than one string, so Io formats the
    // offending value itself.
    io.print(6, head, value, "and is not written to ", file, ": the run stops.");
    stop(io, 1);
}

}  // namespace veskal
