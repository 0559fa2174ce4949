#pragma once
// The contribution file: for every wavelength, solar zenith angle, scan angle
// and azimuth, the contribution function dlogI/dlogp of every model level.

#include "driver/run.h"
#include "io/io.h"

namespace veskal {

// The heading of the file on stream `lun`, once before its first block: the
// number of model levels (of the first wavelength), solar zenith angles,
// scan angles and azimuths.
void write_contrb_heading(Io& io, int lun, const Run& run);

// The blocks of solar zenith angle j of the current wavelength, scan angle
// outer and azimuth inner: a heading with the wavelength, the total intensity
// for a black surface and the three angles, then one row per model level,
// top first, of pressure (atm; the surface level at the surface pressure) and
// contribution.
void write_contrb_blocks(Io& io, int lun, const Run& run, int j);

}  // namespace veskal
