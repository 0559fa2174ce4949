#pragma once
#include "atm_101.h"
#include "cfilenames.h"
#include "consts.h"
#include "io/io.h"
#include "switches.h"
#include "us76.h"
#include "userprof.h"

namespace veskal {

// The 101-level atmosphere from the user profile file `userfn`: the ozone
// density integrated into a column, the column above the profile's top by the
// C-sigma law (lusercsigma) or sonde-style (lusersondestyle), the table
// "atm_user.out", then ozone column, altitude and temperature on the 101
// levels (splines in ln p inside the profile; below it towards 1 atm with the
// lapse rate of its lowest layer; above it through a transition of at most
// 10 km into the U.S. Standard Atmosphere 1976) and the pressures of the
// one-kilometre grid. Returns the ozone column above the surface pressure
// pnot (atm) in xpnot (atm-cm). Stops the run (status 1) with a message for
// a profile it cannot use.
void user_relayr(Io& io, Atm101& atm_101, Userprof& userprof, const Us76& us76, const Cfilenames& cfilenames,
                 const Switches& switches, const Consts& consts, double pnot, double& xpnot);

// Writes the user profile as read, with its column (the ozone above the
// profile included), to "atm_user.out" on stream `lun`, and its level count
// to standard output.
void xwrite_atm_user(Io& io, const Userprof& userprof, int lun);

}  // namespace veskal
