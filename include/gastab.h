#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// The coefficient files of the further gases as read: each file is read once,
// on the first wavelength, and kept for the run (the files do not change while
// it runs), instead of being parsed again for every wavelength. Per-gas arrays
// are indexed by g = gas number - 1, as in cgas2.
struct Gastab {
    FArray3<double, ngasrec, 4, nfgasmx> rec{};  // rec(k, 1, g): Angstrom, wavelength of record k; rec(k, 2..4, g): c0 (cm^2), c1 (cm^2/K), c2 (cm^2/K^2)
    FArray1<int, nfgasmx> nrec{};                // records read from the file of gas g; 0 until it is read
    FArray1<int, nfgasmx> ncoef{};               // coefficients per record: 1, or 3 in the quadratic form
};

}  // namespace veskal
