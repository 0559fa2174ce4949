#pragma once
// Test fixture: the records of the atmosphere and of one wavelength's
// optical depths, with the further gases, at their initial values.

#include "atm_101.h"
#include "atm_11.h"
#include "atmos.h"
#include "cgas2.h"
#include "consts.h"
#include "contrl.h"
#include "farray.h"
#include "input.h"
#include "parameter.h"
#include "switches.h"
#include "thkns.h"

namespace veskal::test {

struct DepthRecords {
    Atm101 atm_101;
    Atm11 atm_11;
    Input input;
    Switches switches;
    Consts consts;
    Atmos atmos;
    Contrl contrl;
    Cgas2 cgas2;
    Thkns thkns;
    FArray1<double, nlev101> p{}, t{}, tl{};
    FArray2<double, 4, nmax> coftl{};
    FArray1<double, 2> o3tcoef{};
    double xpnot = 0.0;
    int incp = 0, incp1 = 0;
};

}  // namespace veskal::test
