#pragma once

namespace veskal {

// Depolarisation constants of the current wavelength (King 1923; Chandrasekhar
// 1950 for the depolarised Rayleigh phase matrix). The derived members are set
// only when ipol is 1; with ipol 0 they stay 0 and every reader takes the pure
// Rayleigh forms instead.
struct Depolt {
    double rhon = 0.0;  // depolarisation factor of the wavelength
    double gama = 0.0;  // rhon/(2 - rhon)
    double q = 0.0;     // 2 gama/(1 - gama)
    double q1 = 0.0;    // 0.75 q2
    double q2 = 0.0;    // (1 - gama)/(1 + 2 gama)
    double delp = 0.0;  // sqrt(3 q + 2)
    double sdp = 0.0;   // 1 + q
    double q12s = 0.0;  // q1/(2 sdp)
    int ipol = 0;       // phase matrix: 0 pure Rayleigh, 1 depolarised (deck item IPOL)
};

}  // namespace veskal
