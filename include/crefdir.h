#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Direct transmission of the whole atmosphere along each view direction.
struct Crefdir {
    FArray1<double, nscanmx> refdir{};  // transmission from the surface to the top along scan direction k; 0 when looking up (ldown)
};

}  // namespace veskal
