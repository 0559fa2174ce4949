#pragma once
// The result files that carry a run's numbers to later programs: the N-value
// file (intensity components of every scan angle, solar zenith angle,
// wavelength and azimuth) and the surface-flux files, in text while the loops
// run and unformatted at the end.

#include "driver/run.h"
#include "io/io.h"

namespace veskal {

// The explanatory heading of the flux text file on stream `lun`: the notation
// and the formulae for the total flux over a reflecting ground, then the
// column headings.
void write_flux_heading(Io& io, int lun);

// The flux row of wavelength i and solar zenith angle j: wavelength, solar
// zenith angle, the exoatmospheric flux f0 (1), the direct-beam transmission
// to the ground, gg, sb, ggp and sbp of the current solutions.
void write_flux_row(Io& io, int lun, const Run& run, int i, int j);

// The records of the N-value file on stream 40: counts, the angle lists
// (unless lv7tabout), the wavelengths, the four result arrays with the
// wavelength running fastest and the azimuth slowest (the first azimuth only
// with lphiindep), and sb of every wavelength. Sets run.nazout.
void write_nval_file(Io& io, Run& run);

// The records of the unformatted flux file on stream `lun`: counts, solar
// zenith angles, wavelengths, then f0atten, gg, sb, ggp, sbp and the Rayleigh
// and absorption depths at the surface, the wavelength running fastest.
void write_flux_bin(Io& io, int lun, const Run& run);

}  // namespace veskal
