#pragma once
#include <span>

#include "cfilenames.h"
#include "io/io.h"

namespace veskal {

// Reads the user profile file `userfn` (stream 25): a title line, the total
// ozone column (atm-cm), a unit heading, then rows of pressure (hPa),
// altitude (km), temperature (deg C) and ozone, surface first. Returns the
// rows top first in p (atm), z (km), t (K) and o3 (atm-cm/km), at most
// `capacity` of them, their number in `nuser` and the total in `toto3`. The
// heading selects the ozone unit: "DU/km", "cm-3" (molecules per cm^3), or
// else the partial pressure in mPa.
//
// Stops the run (status 1) after a message naming the file when the file is
// missing, holds more rows than `capacity`, or holds a profile that the
// atmosphere builder cannot use: fewer than 4 complete rows, a negative total
// ozone, a negative ozone value, a pressure of 0 or less, a temperature of
// 0 K or less (a missing-value marker such as -999 deg C), pressures and
// altitudes that do not strictly rise and fall together from row to row, or
// a top level above 1 atm.
void rdprof(Io& io, const Cfilenames& cfilenames, std::span<double> p, std::span<double> z, std::span<double> t,
            std::span<double> o3, double& toto3, int capacity, int& nuser);

}  // namespace veskal
