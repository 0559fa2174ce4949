#pragma once
// Spherical shells of the current wavelength and the Chapman parameters of the
// atmosphere above the top shell.

#include "atm_101.h"
#include "atmos.h"
#include "chpmn.h"
#include "consts.h"
#include "contrl.h"
#include "farray.h"
#include "io/io.h"
#include "parameter.h"
#include "switches.h"
#include "thkns.h"

namespace veskal {

// Cuts the 82 one-kilometre levels of atm_101 (0 to 81 km) into
// lmax = 81 nsub + 1 spherical levels, level 1 at 81 km, level lmax at 0 km:
//   h(i)   radius of level i in Earth radii, 1 + z/r;
//   ps(i)  Rayleigh optical depth above level 1 (i = 1) or of the shell
//          between levels i - 1 and i (i >= 2), the depth interpolated
//          exponentially in altitude within each kilometre;
//   s      r nsub, shell thicknesses per Earth radius (a path length in Earth
//          radii times s times a shell's vertical depth is its slant depth);
//   lmax   82 on entry, 81 nsub + 1 on return.
// Fills chpmn: the ln total vertical depth xs above each level from the
// spline coftl of ln total against ln Rayleigh depth on the profile levels
// (never below the Rayleigh depth), the total depth dxs above level 1 and of
// each shell (never below its Rayleigh depth), and the Chapman parameters of
// air and of the absorbers above the top shell from scale heights taken over
// the 20 km below level 2. Uses the work column d2_101 (gravity factor,
// gc_type >= 2). Debug tables to stream 33 under jprint(7).
void slant(FArray1<double, nmax>& h, FArray1<double, nmax>& ps, const FArray2<double, 4, nmax>& coftl, double& s,
           int& lmax, Chpmn& chpmn, Atm101& atm_101, const Atmos& atmos, const Thkns& thkns, const Contrl& contrl,
           const Switches& switches, const Consts& consts, Io& io);

}  // namespace veskal
