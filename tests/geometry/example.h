#pragma once
// Test fixture: the example deck's atmosphere (examples/PROF) with its shells.

#include "atmosphere/layers.h"
#include "geometry/shells.h"

namespace veskal::test {

inline void example_atmosphere(Geometry& run, Io& io, int gc_type = 2, double pnot = 1.0) {
    set_example_layers(run.input);
    layer_atmosphere(run, io, gc_type, pnot);
}

}  // namespace veskal::test
