#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// The deck's layer profile on its own level pressures (entries 1..n_p_lay):
// eleven columns of 16 and a flag. p11 .. t11wgt and d2x11log run top first;
// z11, p11log_z, d2p11log_z and d2z11 run from the bottom level up.
struct Atm11 {
    FArray1<double, nlay> p11{};         // atm, level pressure, top first
    FArray1<double, nlay> p11log{};      // ln p11
    FArray1<double, nlay> x11{};         // atm-cm, ozone column above the level
    FArray1<double, nlay> x11log{};      // ln x11
    FArray1<double, nlay> t11wgt{};      // K, ozone-weighted mean temperature of the layers above the level
    FArray1<double, nlay> z11{};         // km, altitude of the levels, bottom first, z11(1) = 0
    FArray1<double, nlay> p11log_z{};    // ln p of the levels, bottom first
    FArray1<double, nlay> d2x11log{};    // spline second derivatives of x11log against p11log
    FArray1<double, nlay> spare{};       // ninth column: held in the record, never used
    FArray1<double, nlay> d2p11log_z{};  // spline second derivatives of p11log_z against z11
    FArray1<double, nlay> d2z11{};       // spline second derivatives of z11 against p11log_z
    bool lsplset = false;                // the two altitude splines have been set
};

}  // namespace veskal
