#pragma once
// The surface-reflection problem: a unit isotropic source at the ground
// shining up into the atmosphere.

#include "atmos.h"
#include "buff1.h"
#include "contrl.h"
#include "crefdir.h"
#include "depolt.h"
#include "eks.h"
#include "emm.h"
#include "in.h"
#include "io/io.h"
#include "kmat.h"
#include "out.h"
#include "solver/itrate.h"
#include "switches.h"
#include "thkns.h"

namespace veskal {

// The records that the surface-reflection problem reads and writes.
struct ReflexRecords {
    const Thkns& thkns;
    const Contrl& contrl;
    const In& in;
    const Switches& switches;
    const Emm& emm;
    const Depolt& depolt;
    const Eks& eks;
    Out& out;
    Buff1& buff1;
    Io& io;
    const Atmos& atmos;  // the wavelength, named when a result is not a number
};

// Iterates the two source functions of the surface problem (exactly itmax
// Jacobi sweeps with the azimuth-independent block of the kernel matrix) and
// evaluates them (evalrf) into sb, sbp, tnstr, tnstrl, tnstrr and qr of out.
void reflex(int itmax, const Kmat& kmat, int incp1, ReflexRecords& rec);

// Closes the histories of zst1 and zst2 and evaluates them; writes the
// listing line of the wavelength.
void evalrf(History& zst1, History& zst2, int incp1, ReflexRecords& rec);

// Evaluation itz of the surface problem for the iteration file (sbtnz).
void eva2pol(History& zst1, History& zst2, int incp1, int itz, ReflexRecords& rec);

}  // namespace veskal
