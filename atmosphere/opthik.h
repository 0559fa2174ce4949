#pragma once
#include "atm_101.h"
#include "atmos.h"
#include "cgas2.h"
#include "consts.h"
#include "contrl.h"
#include "farray.h"
#include "io/io.h"
#include "parameter.h"
#include "switches.h"
#include "thkns.h"

namespace veskal {

// ln p (p in atm) of level i (2..202) of the model grid:
// -0.0034219 x (1 + 0.067056 x), x = 202 - i, coefficients held in single
// precision; level 202 lies at 1 atm, level 1 is the top (p = 0).
double model_grid_lnp(int i);

// Vertical optical depths of the current wavelength. On the 101 profile
// levels: pressure p (atm), total depth t (Rayleigh with the gravity factor,
// temperature-dependent ozone absorption, further gases), tl = ln t, and
// tsl = ln Rayleigh depth in thkns; coftl, the not-a-knot spline of tl against
// tsl (4 coefficients for each of the 100 intervals; the rest of the array is
// not touched). On the 202-level model grid: plev, tts, tt, ttl of thkns.
// tzero (K) is the reference temperature of the absorption coefficients,
// o3tcoef the ozone coefficients c1 (per K) and c2 (per K^2).
//
// With further gases (ngas >= 2) their columns colgas must have been built
// (getgasprf, lgasprfread set): the driver builds them before the first call;
// a call without them stops the run with a message. With them, one line per
// gas with its absorption depth down to 1 atm goes to standard output.
void opthik(Io& io, Thkns& thkns, const Atmos& atmos, Atm101& atm_101, Cgas2& cgas2, const Switches& switches,
            const Consts& consts, FArray1<double, nlev101>& p, FArray1<double, nlev101>& t,
            FArray1<double, nlev101>& tl, FArray2<double, 4, nmax>& coftl, double tzero,
            const FArray1<double, 2>& o3tcoef);

// Cuts the model grid at the surface pressure pnot of atmos: incp1 is the
// first model level whose Rayleigh depth reaches the surface's, moved onto the
// surface (tts, tt, ttl), incp = incp1 - 1; dtsp and dtts hold the trapezoid
// weights in Rayleigh depth of levels 1..incp1. Sets ttsfc (total depth at
// the surface) in atmos and coefabs = (ttsfc - Rayleigh depth)/xpnot in
// contrl (0 when there is no ozone above the surface, xpnot = 0).
void dtaus(Io& io, Thkns& thkns, Atmos& atmos, Contrl& contrl, Atm101& atm_101, const Switches& switches,
           const Consts& consts, const FArray2<double, 4, nmax>& coftl, int& incp, double xpnot, int& incp1);

}  // namespace veskal
