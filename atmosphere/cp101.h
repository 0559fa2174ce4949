#pragma once
#include "atm_101.h"

namespace veskal {

// Pressures of the 101 profile levels, 20 per decade from 1e-5 atm (level 1)
// to 1 atm (level 101), and their natural logarithms.
void cp101(Atm101& atm_101);

}  // namespace veskal
