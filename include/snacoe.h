#pragma once
#include "farray.h"
#include "parameter.h"

namespace veskal {

// Coefficient table of the run: the rows of the coefficient database inside
// the deck's wavelength range, ascending; rows beyond nwave stay zero.
struct Snacoe {
    FArray1<double, MAX_WAVE> wlcoe{};     // Angstrom, wavelength
    FArray2<double, 3, MAX_WAVE> o3coe{};  // ozone absorption c0 (1/atm-cm at 273 K), c1 (per K), c2 (per K^2); first index the coefficient
    FArray1<double, MAX_WAVE> raycoe{};    // Rayleigh optical depth of a 1-atm column
    FArray1<double, MAX_WAVE> depcoe{};    // depolarisation factor of air
};

// What the coefficient-database reader keeps between calls: once a table is
// loaded it is never read again, and the database stays open on its stream.
struct Coefdb {
    bool loaded = false;  // a table has been loaded
    int lun = 0;          // stream the database is open on (0 before it is opened)
};

}  // namespace veskal
