#pragma once
// Run constants, depolarisation constants of the wavelength and the angle
// tables of the solver.

#include "consts.h"
#include "depolt.h"
#include "emm.h"
#include "es.h"
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Sets the run constants in `consts` and the constant part of `es`
// (es(1..6) = 1, 1, 1/2, 1/3, 1/4, 1/5). Called once at start-up.
void iniclz(Consts& consts, Es& es);

// Derives the depolarisation constants of `depolt` from its depolarisation
// factor rhon. Called once per wavelength; leaves them at 0 when ipol is 0.
void iniclz1(Depolt& depolt);

// Fills the angle tables `emm` from the first nscan scan angles, nthet solar
// zenith angles and naz relative azimuths (degrees).
void emmat(int nscan, int nthet, int naz, const FArray1<double, nthetmx>& theta,
           const FArray1<double, nscanmx>& scan, const FArray1<double, nazmx>& azm,
           const Depolt& depolt, const Consts& consts, Emm& emm);

}  // namespace veskal
