#pragma once
// Debug tables of one solar zenith angle: the surface problem, the
// black-surface intensities and their harmonics, and the albedo-combined
// totals.

#include "contrl.h"
#include "io/io.h"
#include "out.h"
#include "totals.h"

namespace veskal {

// Writes the tables of the solar zenith angle thnot (degrees) to the debug
// file (stream 33): sb and the albedo factors qr, the diffuse transmission
// tnstr, fs, gg and the azimuth-independent intensity of each scan angle, the
// first- and second-harmonic terms per scan angle and azimuth, and for each
// albedo the surface-reflected intensity ristar and the total intensity eitot.
// ristar and eitot are those of the angle's albedo combination, which the
// evaluation forms whenever these tables are on.
void tbprnt(Io& io, double thnot, const Contrl& contrl, const Out& out, const Totals& totals);

}  // namespace veskal
