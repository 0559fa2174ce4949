#pragma once
#include "farray.h"

namespace veskal {

// Print switches, integer settings and logical switches of a run.
struct Switches {
    // Print switches, element: 1 evalit, 2 evalrf, 3 expone, 4 itrate, 5 opthik,
    // 6 relayr, 7 slant, 8 tbprnt, 9 sumry (summary file), 10 nval (N-value
    // file); on when 1. The input deck replaces all ten before any is read.
    FArray1<int, 10> jprint{{0, 0, 0, 0, 0, 0, 0, 0, 1, 1}};
    int gc_type = 2;             // gravity correction: 0 none, 1 closed form in ln p, 2..4 tabulated factors
    int prf_type = 0;            // profile source: 0 deck's 11 standard layers, 1 deck's own layers, 2 user profile file
    int irefrac = 0;             // 1: refracted direct beam when ipsudo is 1
    bool ldown = false;          // radiance transmitted to the surface instead of reflected at the top
    bool lsphout = true;         // out-going beam attenuated along a spherical line of sight
    bool lphiindep = true;       // azimuth-independent output files (false whenever ipsudo is 2)
    bool write_iter_file = false;  // write the iteration file
    bool lprtflx = true;         // write the flux text file and the unformatted flux file
    bool lv7tab = false;         // analytic pressure grid, no gravity factor on the model grid
    bool lo2abs = false;         // the last further absorbing gas is oxygen
    bool lo4abs = false;         // the last further absorbing gas is the oxygen collision pair
    bool lcontrb = false;        // compute and write the contribution functions
    bool lnoextrap = false;      // no geometric extrapolation of the iterates
    bool lwgttmp = false;        // ozone-weighted temperature for the ozone absorption
    bool lwgt11 = false;         // weighted temperature from the 11 profile layers
    bool lv7tabout = false;      // leave the angle records out of the N-value file
    bool lusercsigma = false;    // extend a user profile upward by the C-sigma law
    bool lusersondestyle = false;  // extend a user profile upward sonde-style
    bool lcspline = true;        // cubic spline (instead of bounded Akima) onto the model grid
    bool lusenewomerf = true;    // Chapman function by atm8_chapman instead of oldomerf
    bool lusernoadjust = false;  // report, but do not apply, the user profile's total-ozone adjustment
};

}  // namespace veskal
