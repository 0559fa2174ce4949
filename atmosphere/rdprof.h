#pragma once
#include <span>

#include "cfilenames.h"
#include "io/io.h"

namespace veskal {

// Reads the user profile file `userfn` (stream 25): a title line, the total
// ozone column (atm-cm), a unit heading, then rows of pressure (hPa),
// altitude (km), temperature (deg C) and ozone, surface first, one row to a
// line (a row cut short by the end of its line or of the file, or holding a
// null value, ends the run as a failed read does, status 2, naming the
// line). Returns the
// rows top first in p (atm), z (km), t (K) and o3 (atm-cm/km), at most
// `capacity` of them, their number in `nuser` and the total in `toto3`. The
// heading selects the ozone unit: "DU/km", "cm-3" (molecules per cm^3), or
// else the partial pressure in mPa.
//
// Stops the run (status 1) after a message naming the file when the file is
// missing, holds more rows than `capacity`, or holds a profile that the
// atmosphere builder cannot use, naming the first bad row counted from the
// surface: fewer than 4 complete rows; a total ozone outside [0, 1] atm-cm;
// a pressure outside (0, 1100] hPa, an altitude outside [-1, 120] km, a
// temperature outside [5, 10000) K or an ozone density outside [0, 1]
// atm-cm/km (a missing-value marker such as -999 among them); pressures and
// altitudes that do not strictly fall and rise together from row to row; a
// layer whose altitude step differs by more than a factor of 2 from the
// hydrostatic thickness of its pressures and temperatures; or a top level
// above 1 atm.
void rdprof(Io& io, const Cfilenames& cfilenames, std::span<double> p, std::span<double> z, std::span<double> t,
            std::span<double> o3, double& toto3, int capacity, int& nuser);

}  // namespace veskal
