// make_user_prf: writes the example user profile from the example deck's own
// standard atmosphere, its 101 levels surface first.
//
//   make_user_prf examples/PROF examples/user.prf

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "atmosphere/relayr.h"
#include "driver/readin.h"
#include "driver/run.h"
#include "solver/iniclz.h"
#include "tools/user_profile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_user_prf PROF USER_PRF\n";
        return 2;
    }
    using namespace veskal;
    auto run = std::make_unique<Run>();
    // The driver's messages go into these string streams rather than the terminal and are printed
    // only when the deck fails to build.
    std::ostringstream out, err;
    int status = 0;
    std::vector<double> p;
    {
        // Io lives only in this block, which ends before out and err are read for the failure
        // message.
        Io io(out, err);
        try {
            // The deck's layers on the 101 levels for a surface at its own pressure
            run->cfilenames.inprffn = argv[1];
            iniclz(run->consts, run->es);
            readin(io, run->input, run->inchr, run->contrl, run->switches, run->depolt, run->in, run->cfilenames,
                   false);
            run->switches.jprint(6) = 0;
            relayr(io, run->atm_101, run->atm_11, run->input, run->switches, run->consts, run->input.PRES,
                   run->xpnot);
            // Walks p_101 from level nlev101 down to 1 so that p lists pressures surface first, as
            // the header line says; with 101 levels, p[0] is p_101(101).
            for (int i = nlev101; i >= 1; --i) p.push_back(run->atm_101.p_101(i));
            const auto rows = tools::profile_rows(io, run->atm_101, p);
            std::ofstream f(argv[2], std::ios::binary);
            f << tools::profile_text(std::string(run->inchr.PRFNAM.trimmed()) +
                                         " example deck on its 101 levels, surface first",
                                     run->xpnot, rows);
            // Closing before the check catches a failed final flush; this return leaves with 1
            // without reaching the status test below.
            f.close();
            if (!f) {
                std::cerr << "make_user_prf: cannot write " << argv[2] << '\n';
                return 1;
            }
        } catch (const RunStop& s) {
            // A RunStop from the driver abandons the build, and its status decides the exit code
            // below.
            status = s.status;
        }
    }
    if (status != 0) {
        // Both captured streams are printed so that the driver's own messages show why the deck
        // failed.
        std::cerr << "make_user_prf: the deck " << argv[1] << " could not be built:\n" << out.str() << err.str();
        return 1;
    }
    return 0;
}
