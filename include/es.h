#pragma once
#include "farray.h"

namespace veskal {

// Exponential integrals and Rayleigh kernel values of the kernel routines.
struct Es {
    // 1..6: 1, 1, 1/2, 1/3, 1/4, 1/5, the recurrence factors 1/n and E1..E6 at
    // zero distance (E1 taken as 1); 7..12: E1..E6 of the last kernel call;
    // 13..17: the five kernel values K1..K5 of that call; 18: unused.
    FArray1<double, 18> es{};
};

}  // namespace veskal
