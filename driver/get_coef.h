#pragma once
// The coefficient database: per wavelength, ascending, the ozone absorption
// coefficients, the Rayleigh optical depth of a 1-atm column and the
// depolarisation factor of air.

#include "cfilenames.h"
#include "farray.h"
#include "io/io.h"
#include "parameter.h"
#include "snacoe.h"

namespace veskal {

// Loads the rows of the database `coeffn` whose wavelengths lie in
// [wmin, wmax] into wave, coe3 (c0, c1, c2), coe5 and coe6, and their number
// into nwave. The first row at or above wmin is kept even when it lies above
// wmax. Returns 1 when loaded; 0 when no row lies at or above wmin (nwave
// unchanged), when more than maxwave rows lie in the range (nwave = their
// number, with a message), or when `db` already holds a loaded table. A
// database that cannot be opened, or no free stream, ends the run (status 1).
// maxwave must not exceed MAX_WAVE.
int get_coef(Io& io, const Cfilenames& cfilenames, Coefdb& db, double wmin, double wmax,
             FArray1<double, MAX_WAVE>& wave, FArray2<double, 3, MAX_WAVE>& coe3, FArray1<double, MAX_WAVE>& coe5,
             FArray1<double, MAX_WAVE>& coe6, int& nwave, int maxwave);

}  // namespace veskal
