#pragma once
// Test fixture: the example deck's atmosphere (examples/PROF) with its shells.

#include <memory>
#include <vector>

#include "atmosphere/layers.h"
#include "geometry/shells.h"

namespace veskal::test {

inline void example_atmosphere(Geometry& run, Io& io, int gc_type = 2, double pnot = 1.0) {
    set_example_layers(run.input);
    layer_atmosphere(run, io, gc_type, pnot);
}

// The example atmosphere with the optical depths of the strongly absorbing
// wavelength near 312 nm.
inline std::unique_ptr<Geometry> example_312(Io& io, double pnot = 1.0) {
    auto g = std::make_unique<Geometry>();
    example_atmosphere(*g, io, 2, pnot);
    wavelength(*g, io, coefray_312, coefo3_312);
    return g;
}

// Angle tables of the view directions (degrees) on a geometry whose
// wavelength is set.
inline void views(Geometry& g, const std::vector<double>& scan, int ipol = 1) {
    g.depolt.ipol = ipol;
    g.depolt.rhon = 0.0295;
    iniclz1(g.depolt);
    Contrl& c = g.contrl;
    c.nscan = int(scan.size());
    c.nthet = 1;
    c.nazim = 1;
    c.theta(1) = 30.0;
    c.azmth(1) = 0.0;
    for (int k = 1; k <= c.nscan; ++k) c.scan(k) = scan[std::size_t(k - 1)];
    emmat(c.nscan, c.nthet, c.nazim, c.theta, c.scan, c.azmth, g.depolt, g.consts, g.emm);
}

}  // namespace veskal::test
