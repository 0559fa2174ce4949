#pragma once
// The input deck: observation geometry, surface pressure and albedos,
// wavelength range, layer profile of ozone and temperature, print switches,
// iteration table and polarisation switch.

#include <string_view>

#include "cfilenames.h"
#include "contrl.h"
#include "depolt.h"
#include "in.h"
#include "inchr.h"
#include "input.h"
#include "io/io.h"
#include "switches.h"

namespace veskal {

// Reads the deck named by inprffn (stream 22), echoing every item to standard
// output, and fills input, inchr, the counts, angles and albedos of contrl,
// jprint and ipol. Counts above their design limits are reset with a warning;
// values that would corrupt the run (negative counts, cosines outside [-1, 1],
// albedos outside [0, 1], scan angles of 90 degrees or more, solar zenith
// angles beyond 90 degrees with the flat direct beam of in.ipsudo 0, a
// surface too high for the model grid, solar zenith angles beyond 180 and
// azimuths beyond 360 degrees, level pressures that do not fall strictly
// upward, layer ozone outside (0, max_layer_ozone], layer temperatures
// outside [min_layer_temp, max_layer_temp], sweep counts
// outside 0..nswpmx, IPOL other than 0 or 1) end the run with status 1 before
// any output file is opened. `debug_named`: the command line named a debug
// file.
void readin(Io& io, Input& input, Inchr& inchr, Contrl& contrl, Switches& switches, Depolt& depolt, const In& in,
            const Cfilenames& cfilenames, bool debug_named);

// When `value` exceeds `limit`: warns, naming the value by `name`, and sets it
// to the limit. There is no lower limit.
void chkpar(Io& io, int& value, int limit, std::string_view name);

// Bounds of the deck's values beyond which the run cannot build its
// atmosphere or print its angles.
// Degrees: a solar zenith angle, a relative azimuth, meant once round the
// circle; beyond 999.99 the F7.2 fields of the listing and the summary would
// hold asterisks in place of the angle.
inline constexpr double max_sza = 180.0;
inline constexpr double max_azimuth = 360.0;
// DU: the most ozone a layer may hold, the largest amount the input
// summary's F7.2 field prints (10000 DU would print as asterisks); thirty
// times the Earth's whole column, and already beyond any transmission of the
// ultraviolet.
inline constexpr double max_layer_ozone = 9999.99;

// Lowest surface pressure (atm) a deck may give: just below it the ground
// would lie on the highest model level below the top, leaving fewer than
// three levels (the top, that level and the surface).
double min_surface_pressure();

}  // namespace veskal
