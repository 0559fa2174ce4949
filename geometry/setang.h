#pragma once
// Viewing and solar angles at the height of a pressure level along a line of
// sight through a spherical atmosphere.

#include "consts.h"
#include "io/io.h"

namespace veskal {

// From the view zenith angle vza, the relative azimuth phi and the solar
// zenith angle sza at the top of the atmosphere (81 km; degrees), the three
// angles where the line of sight reaches the altitude z = -6.95 ln p (km) of
// the pressure p (atm), in vzaloc, philoc and szaloc (degrees). The line of
// sight keeps its impact parameter and the sun its direction; the scattering
// angle is the same at both points.
//
// flag 0 copies the angles unchanged; so does a pressure of 0 or less, after
// a line on standard output. A line of sight too oblique to reach the altitude
// of p is taken at its lowest point, where it is horizontal (vzaloc 90).
void setang(Io& io, int flag, double vza, double phi, double sza, double p, double& vzaloc, double& philoc,
            double& szaloc, const Consts& consts);

}  // namespace veskal
