#pragma once
// Iteration of the source functions of the solar problem, with geometric
// extrapolation of the last three sweeps.

#include "atmos.h"
#include "buff2.h"
#include "buff3.h"
#include "buff4.h"
#include "ccontrb.h"
#include "consts.h"
#include "contrl.h"
#include "crefdir.h"
#include "czfunc.h"
#include "czsing.h"
#include "depolt.h"
#include "eks.h"
#include "emm.h"
#include "farray.h"
#include "in.h"
#include "io/io.h"
#include "kmat.h"
#include "out.h"
#include "parameter.h"
#include "switches.h"
#include "thkns.h"
#include "totals.h"

namespace veskal {

// The iterates of one source function: 4 slots per model level, the slot
// fastest. Slots 1..3 hold the last three sweeps (oldest first), slot 4 the
// closed value that every evaluation reads.
using History = FArray2<double, 4, nlev>;

// Aitken's geometric extrapolation of x(1), x(2), x(3) into x(4); x(3) when
// the two steps are equal within 1e-9 (or not a number).
void geopro(double* x);

// c = a b for 2x2 matrices held as (1,1), (1,2), (2,1), (2,2).
void matmlt(const double* a, const double* b, double* c);

// Closes a history into slot 4 for levels 1..incp1: Aitken extrapolation when
// itmax >= 3 and extrapolation is on, else the last sweep stored.
void close_history(History& x, int incp1, int itmax, bool lnoextrap);

// The records that the evaluation of the solar problem reads and writes.
struct EvalRecords {
    const Contrl& contrl;
    const Atmos& atmos;
    const In& in;
    const Switches& switches;
    const Emm& emm;
    const Depolt& depolt;
    const Eks& eks;
    const Czsing& czsing;
    const Crefdir& crefdir;
    const Consts& consts;
    Out& out;
    Buff2& buff2;
    Buff3& buff3;
    Buff4& buff4;
    Totals& totals;
    Czfunc& czfunc;
    Io& io;
    const Thkns& thkns;
    Ccontrb& ccontrb;
};

// Solves the solar problem of a black surface for the solar zenith angle
// isza: exactly itmax Jacobi sweeps of the six source functions from the
// direct beam trbeam with the kernel matrix, then evalit (and eva1pol per
// sweep when the iteration file or jprint(4) is on).
void itrate(const FArray1<double, nlev>& trbeam, int incp1, int itmax, int isza,
            const Kmat& kmat, EvalRecords& rec);

}  // namespace veskal
