#pragma once
// The iteration file: how every solution of a run converged, evaluation by
// evaluation, for an analyst following the solver.

#include "driver/run.h"
#include "io/io.h"

namespace veskal {

// The five header records on stream `lun`: the counts (scan angles, solar
// zenith angles, wavelengths, azimuths, azimuths written), the scan angles,
// the solar zenith angles, the wavelengths and the azimuths. Sets run.nazout.
void write_iter_header(Io& io, int lun, Run& run);

// The two records of the current wavelength, after its surface problem: the
// number of evaluations m = itmax + 2, then sb followed by sb of every
// evaluation.
void write_iter_wavelength(Io& io, int lun, const Run& run);

// The record of solar zenith angle j of wavelength i: the direct flux at the
// ground of each line of sight, gg and its history, the four result arrays of
// the angle, refdir, the history of tnstr, and the histories of ei0, ei1 and
// ei2 (the harmonics for every azimuth, also when only the first is written
// elsewhere).
void write_iter_angle(Io& io, int lun, const Run& run, int i, int j);

}  // namespace veskal
