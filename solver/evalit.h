#pragma once
// Intensities along the view directions and fluxes at the surface from the
// source functions of the solar problem.

#include "solver/itrate.h"

namespace veskal {

// Weights of the harmonics of the Rayleigh phase matrix along scan direction
// im for the solar zenith angle isza.
struct HarmonicWeights {
    double mu;    // cosine of the scan angle
    double f;     // factor of the first and second harmonics: 1, or q2 with depolarisation
    double c0;    // factor of the azimuth-independent block: 3/32, or q1/(8 sdp) with depolarisation
    double as;    // mu^2 - 1
    double bs;    // mu0^2 - 1
    double atb;   // as bs
    double absq;  // sqrt(as bs) mu0
};
HarmonicWeights harmonic_weights(int im, int isza, const Emm& emm, const Depolt& dp);

// Closes the six histories (zma1, zma2, zma3, zma4, ej1, ej2) and integrates
// them into the black-surface results of the solar zenith angle isza: ei0,
// ei1, ei2, totint, gg, ggp of out, the Stokes components of buff3 and the
// harmonic integrals of czfunc; then the albedo combination (intsum) when the
// summary file, the iteration file or the debug tables of the angle (jprint(8))
// are on, and the summary rows (sumry) when the summary file is on.
void evalit(History* z, int isza, int incp1, EvalRecords& rec);

// The same evaluation of one intermediate state (the sweep record, slot 1,
// for itz <= itmax + 1; the history, closed, for itz = itmax + 2), recorded
// as evaluation itz in buff2.
void eva1pol(History* z, int isza, int incp1, int itz, EvalRecords& rec);

}  // namespace veskal
