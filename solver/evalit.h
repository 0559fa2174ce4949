#pragma once
// Intensities along the view directions and fluxes at the surface from the
// source functions of the solar problem.

#include "solver/itrate.h"

namespace veskal {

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
