#pragma once
#include "atmosphere/profile_bounds.h"
#include "cgas2.h"
#include "consts.h"
#include "gastab.h"
#include "io/io.h"

namespace veskal {

// Absorption coefficients of the further gases 2..ngas at `wavelength`
// (Angstrom): c0, c1, c2 of each gas into gascoe of cgas2, interpolated
// linearly in wavelength between the two records of the gas's coefficient
// file (gascoefn) that bracket it; outside the file's range the coefficients
// are 0 with one line "getgascoe. wavelength not in ..." each. Every
// coefficient is printed on standard output with its value per atm-cm
// (times xloschmidt). A file of one coefficient per record leaves c1 = c2 = 0.
//
// Coefficient file: records of the wavelength and c0 (cm^2) from the first
// line on; or, when the first line holds "QUADRATIC COEFFICIENTS" within its
// first 60 characters, that line and one more heading line, then records of
// the wavelength, c0 (cm^2), c1 (cm^2/K), c2 (cm^2/K^2) about tzero.
//
// Each file is read on the first call that needs it, on stream `lun` (taken
// from the stream pool by the caller), closed, and kept in `gastab`; later
// wavelengths interpolate in the kept table. A file with fewer than 2 records,
// more than 20388, or wavelengths that do not strictly increase stops the run
// (status 1) with a message naming the file and the record; so does a c0 below
// 0, or any coefficient larger in size than max_gas_coefficient, naming the
// file and the line. Each record lies on one line. A missing file, an
// unreadable record, one cut short by the end of its line or of the file, or
// one holding a null value ends the run as any failed read does (status 2).
void getgascoe(Io& io, Cgas2& cgas2, Gastab& gastab, const Consts& consts, double wavelength, int lun);

}  // namespace veskal
