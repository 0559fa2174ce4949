#pragma once
#include <span>

#include "atm_101.h"
#include "atm_11.h"
#include "atmosphere/profile_bounds.h"
#include "cfilenames.h"
#include "consts.h"
#include "input.h"
#include "io/io.h"
#include "switches.h"
#include "us76.h"
#include "userprof.h"

namespace veskal {

// Builds the 101-level atmosphere atm_101 for the surface pressure pnot (atm,
// at most 1) and returns the ozone column above the surface, xpnot (atm-cm),
// and, in atm_101, the surface altitude zpnot (km). prf_type 0 and 1 take the
// deck's layer profile (std_relayr), prf_type 2 the user profile file
// (user_relayr, which fills userprof).
void relayr(Io& io, Atm101& atm_101, Atm11& atm_11, Input& input, Userprof& userprof, const Us76& us76,
            const Cfilenames& cfilenames, const Switches& switches, const Consts& consts, double pnot,
            double& xpnot);

// The same for the deck's layer profiles only (prf_type 0 or 1), for callers
// that hold no user profile; prf_type 2 stops the run with a message.
void relayr(Io& io, Atm101& atm_101, Atm11& atm_11, Input& input, const Switches& switches, const Consts& consts,
            double pnot, double& xpnot);

// The deck's layer profile (prf_type 0: the 11 standard layers on the level
// pressures 2^(i-11) atm, which it also stores into p_lay; prf_type 1: the
// deck's own layers and level pressures) on the 101 levels: ozone column,
// altitude, temperature, the pressures of the one-kilometre grid, the gravity
// factor (gc_type 2 to 4) and the ozone-weighted temperature (lwgttmp).
// Returns the ozone column above the surface pressure pnot in xpnot.
void std_relayr(Io& io, Atm101& atm_101, Atm11& atm_11, Input& input, const Switches& switches,
                const Consts& consts, double pnot, double& xpnot);

// The debug table of the one-kilometre grid (debug file): per kilometre the
// ozone number density (cm^-3) from the 101-level ln ozone column lnx_101,
// the pressure and the hydrostatic mean temperature of the kilometre above.
// With repair_falling, where the spline of the column falls with pressure the
// density is taken from straight lines instead, after a report on standard
// output.
void write_km_table(Io& io, Atm101& atm_101, std::span<const double> lnx_101, const Consts& consts,
                    bool repair_falling);

}  // namespace veskal
