#pragma once
// The summary file: the albedo-combined intensities and polarisation of every
// solar zenith angle, the table a user reads first.

#include "atmos.h"
#include "buff4.h"
#include "contrl.h"
#include "io/io.h"

namespace veskal {

// The heading line of the summary file (stream 9), written once when the
// file is opened.
void write_sumry_heading(Io& io);

// The rows of the solar zenith angle isza of the current wavelength: one per
// albedo, azimuth and scan angle (albedo outermost, scan angle innermost):
// wavelength, solar zenith angle, scan angle, azimuth, I_l, I_r, I_l + I_r,
// the signed degree of polarisation and the albedo, from the albedo
// combination in buff4. Written to stream 9.
void sumry(Io& io, int isza, const Atmos& atmos, const Contrl& contrl, const Buff4& buff4);

}  // namespace veskal
