#pragma once
#include "atm_11.h"
#include "input.h"
#include "io/io.h"
#include "switches.h"

namespace veskal {

// The two altitude splines of the layer levels (n_p_lay points, bottom
// first): ln p against altitude into d2p11log_z, natural at both ends, and
// altitude against ln p into d2z11, natural at the top and, unless lv7tab is
// set, clamped at the ground to the hydrostatic slope of the surface
// temperature temp(17). Sets lsplset.
void set_p11_z11_splines(Io& io, Atm11& atm_11, const Input& input, const Switches& switches);

}  // namespace veskal
