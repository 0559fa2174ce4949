#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// The input deck as read: wavelength range, layer profile, surface pressure,
// iteration table and the solar zenith and scan angles. Layer arrays run from
// the top layer (element 1) down to the lowest (element n_p_lay).
struct Input {
    double START = 0.0;                  // Angstrom, first wavelength of the run
    double stop = 0.0;                   // Angstrom, last wavelength of the run
    FArray1<double, nlay> ozone{};       // DU, ozone of each deck layer, top first
    FArray1<double, nlay + 1> temp{};    // K, temperature of each deck layer, top first; element 17 extrapolated half a layer below the lowest
    FArray1<double, nlay> p_lay{};       // atm, pressure of each layer boundary, top first (standard pressures when the deck gives none)
    double PRES = 0.0;                   // atm, surface pressure, never above 1
    FArray1<double, niter> iter_wl{};    // Angstrom, wavelength at which each band of the iteration table begins
    FArray1<double, nthetmx> THETA{};    // degrees, solar zenith angles
    FArray1<double, nscanmx> SCAN{};     // degrees, scan (view) angles
    int NTHET = 0;                       // number of solar zenith angles, at most 10
    int NSCAN = 0;                       // number of scan angles, at most 9
    int NUM_ITER = 0;                    // entries of the iteration table, at most 12
    int n_p_lay = 0;                     // deck layers, at most 16; 11 for the standard layers
    FArray1<int, niter> iter_num{};      // iteration sweeps of each band; 12 in the entries after NUM_ITER
};

}  // namespace veskal
