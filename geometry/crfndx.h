#pragma once
// Refractivity of dry air on the profile levels, for the refracted solar beam.

#include "atm_101.h"

namespace veskal {

// Refractivity in N-units, 10^6 (n - 1), of dry air at the pressure p (hPa),
// the temperature t (K) and the wavelength wl (micrometres).
double refmod(double p, double t, double wl);

// rfndx(1..101) of atm_101: the refractivity n - 1 of every profile level at
// the wavelength wl (Angstrom), from its pressure and temperature.
void crfndx(double wl, Atm101& atm_101);

}  // namespace veskal
