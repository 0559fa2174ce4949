#pragma once
#include "ftext.h"
#include "parameter.h"

namespace veskal {

using FileName = FText<nfname>;  // 200 characters, blank padded

// Names of the input and output files of a run.
struct Cfilenames {
    FileName inprffn{"PROF"};            // input deck
    FileName nvalfn{"zelnval.dat"};      // N-value file (unformatted)
    FileName outerrfn{"dev_nul"};        // debug file (an ordinary file of that name)
    FileName outprffn{"profil.dat"};     // listing file
    FileName sumryfn{"sumry.dat"};       // summary file
    FileName iterfn{"iter.dat"};         // iteration file (unformatted)
    FileName coeffn{"coe.dat"};          // coefficient database
    FileName outflxfnasc{"fluxout.asc"};  // flux text file
    FileName outflxfnbin{"fluxout.bin"};  // unformatted flux file
    FileName userfn{"user.prf"};         // user profile file
    FileName contrbfn{"contrb.out"};     // contribution file (settable by nothing)
};

}  // namespace veskal
