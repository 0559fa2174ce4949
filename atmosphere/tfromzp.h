#pragma once
#include "atm_101.h"
#include "atm_11.h"
#include "consts.h"
#include "input.h"
#include "io/io.h"
#include "switches.h"

namespace veskal {

// Altitudes z_101 and temperatures t_101 of the 101 levels from the altitude
// spline of the layer levels (set_p11_z11_splines must have run): within the
// layer profile the spline's value and the temperature of its slope by the
// hydrostatic relation; above its top level a temperature linear in ln p and
// altitudes integrated hydrostatically level by level. Stops the run when the
// splines are not set.
void tfromzp(Io& io, Atm101& atm_101, const Atm11& atm_11, const Input& input, const Switches& switches,
             const Consts& consts);

}  // namespace veskal
