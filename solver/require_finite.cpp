/*
 * Builds the stop message for a result that is not finite, prints it on stream 6 and ends the run.
 * The message names the result and gives its scan angle and azimuth only when they are positive,
 * then the wavelength, and the solar zenith angle when one is given.
 */
#include "solver/require_finite.h"

#include <string>

namespace veskal {

void stop_non_finite(Io& io, std::string_view what, int k, int l, double value, double wavlen, const double* sza) {
    std::string name = "The ";
    name.append(what);
    if (k > 0) name += " of scan angle " + std::to_string(k);
    if (l > 0) name += " and azimuth " + std::to_string(l);
    name += " at";
    if (sza)
        io.print(6, name, wavlen, "Angstrom and solar zenith angle", *sza, "degrees is", value,
                 "and is not written: the run stops.");
    else
        io.print(6, name, wavlen, "Angstrom is", value, "and is not written: the run stops.");
    stop(io, 1);
}

}  // namespace veskal
