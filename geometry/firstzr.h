#pragma once
// Direct solar beam in a spherical atmosphere with rays bent by refraction.

#include "atm_101.h"
#include "chpmn.h"
#include "consts.h"
#include "farray.h"
#include "io/io.h"
#include "out.h"
#include "parameter.h"
#include "switches.h"
#include "thkns.h"

namespace veskal {

// Transmission trbeam(1..incp1) of the direct solar beam from the top of the
// atmosphere to each model level for the true solar zenith angle sza
// (degrees; a negative angle gives the results of its magnitude), and the
// direct flux fs of out at the surface for a unit flux at the top, with the
// solar rays refracted by the refractivity rfndx of atm_101
// (crfndx). Each spherical level below the top (h, lmax) is reached by the
// refracted ray toward the sun (refracray), whose optical depth is summed
// through the shells (dxs of chpmn) plus the Chapman column above the top
// shell in the direction in which the ray leaves it; the top level takes the
// Chapman column of the true sun. A level in the Earth's shadow gets no beam.
// The ln slant depths are carried onto the model levels by Akima
// interpolation against ln vertical depth; a model level with a slant depth
// of 300 or more gets 0. The top model level (pressure 0) gets the whole beam
// with the sun at or above the horizon, below it that of the top spherical
// level under the same cut-off. fs uses the apparent solar zenith angle at the
// surface (zpnot, traced on the profile levels). The refractivity spline
// overwrites the work column d2_101. dbendmin is the run's tolerance of the
// apparent-angle search (refracray). Debug table to stream 33 when jprint(7)
// is 1; the search for the second spherical level writes its steps to
// standard output. Air that bends a horizontal ray at more than 0.95 times
// the Earth's curvature, near a duct, cannot be traced: the run stops
// (status 1) naming the wavelength (Angstrom, wavlen) and the layer.
void firstzr(const FArray1<double, nmax>& h, const FArray1<double, nmax>& ps, FArray1<double, nlev>& trbeam,
             double sza, double wavlen, int lmax, int incp1, const Chpmn& chpmn, const Thkns& thkns, Atm101& atm_101,
             const Switches& switches, const Consts& consts, double& dbendmin, Out& out, Io& io);

}  // namespace veskal
