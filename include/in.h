#pragma once

namespace veskal {

// Run-wide settings of the solver and the profile builder.
struct In {
    double tzero = 0.0;  // K, reference temperature of every temperature-dependent absorption coefficient (273.0 once set)
    int itmax = 0;       // iteration sweeps of the current wavelength, from the deck's iteration table
    int ipsudo = 1;      // direct-beam geometry: 0 flat, 1 spherical, 2 spherical with line-of-sight correction
};

}  // namespace veskal
