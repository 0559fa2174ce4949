#pragma once

namespace veskal {

// Values of the current wavelength.
struct Atmos {
    double coefo3 = 0.0;   // 1/atm-cm, ozone absorption coefficient c0 at the reference temperature
    double coefray = 0.0;  // Rayleigh optical depth of a 1-atm column
    double pnot = 0.0;     // atm, surface pressure (copy of PRES)
    double ttsfc = 0.0;    // total vertical optical depth at the surface
    double wavlen = 0.0;   // Angstrom, current wavelength
};

}  // namespace veskal
