#pragma once
#include "farray.h"
#include "ftext.h"
#include "parameter.h"

namespace veskal {

// Further absorbing gases, gas numbers 2 to 4 (ozone is gas 1); per-gas arrays
// are indexed by g = gas number - 1.
struct Cgas2 {
    FArray1<double, nfgasmx> agas{};              // cm^2 (collision pair: its own unit), absorption coefficient at the current profile level
    FArray1<double, nfgasmx> agasprev{};          // the same at the level above
    FArray2<double, nlev101, nfgasmx> colgas{};   // 1/cm^2 (collision pair: integral of n^2, 1/cm^5), column from level 1 down to each profile level; 0 at level 1
    double o2mix = 0.209476;                      // volume mixing ratio of oxygen in air
    FArray1<double, nfgasmx> totalg{};            // DU, total column of a boundary-layer gas
    FArray1<double, nfgasmx> blp{};               // atm, top pressure of a boundary-layer gas
    FArray2<double, nfgasmx, 3> gascoe{};         // gascoe(g, j): c0 (cm^2), c1 (cm^2/K), c2 (cm^2/K^2) about tzero at the current wavelength
    FArray1<double, nfgasmx> taugas{};            // absorption optical depth accumulated down the profile levels
    FArray1<FText<8>, nfgasmx> gasprffn{};        // profile file names, "gas", the gas number, ".prf"
    FArray1<FText<8>, nfgasmx> gascoefn{};        // coefficient file names, "gas", the gas number, ".coe"
    int ngas = 1;                                 // absorbing gases including ozone, 1 to 4
    bool lgasprfread = false;                     // the gas columns have been built
    FArray1<int, nfgasmx> gasprftype{{-1, -1, -1}};  // kind: 1 oxygen, 2 oxygen collision pair, 3 boundary-layer gas, -1 own profile file
};

}  // namespace veskal
