#include "driver/davaru.h"

#include "driver/chkfnames.h"
#include "driver/get_coef.h"
#include "driver/get_lun.h"
#include "driver/prthead.h"
#include "driver/rdcmdln.h"
#include "driver/rdenv.h"
#include "driver/readin.h"
#include "solver/iniclz.h"

namespace veskal {

namespace {

// End of the run: close the files and end the process with `status`.
[[noreturn]] void end_of_run(Io& io, Run& run, int status) {
    // The N-value file and the unformatted flux file are written here, from
    // the run-wide result arrays, once the wavelength loop fills them.
    if (run.switches.write_iter_file) io.close(run.lun_iter);
    if (run.switches.lcontrb) io.close(run.lun_contrb);
    if (run.switches.lprtflx) io.close(run.lun_flxasc);
    for (int unit : {40, 23, 33, 9}) io.close(unit);
    stop(io, status);
}
}  // namespace

void davaru(Io& io, Run& run, const std::vector<std::string>& args) {
    Switches& sw = run.switches;
    Cfilenames& fn = run.cfilenames;

    // Banner: two text items of one free-format record, joined without a blank
    io.print(6, "davaru. This is VESKAL version:", rcsrev);

    // Configuration: keyword file, then command line (its names override the
    // keyword file's), then the deck (its print switches override the
    // initial ones).
    rdenv(io, sw, fn, run.in, run.cgas2);
    rdcmdln(io, sw, fn, run.debug_named, args);
    // Run constants: consts and the constant part of es
    iniclz(run.consts, run.es);
    readin(io, run.input, run.inchr, run.contrl, sw, run.depolt, fn, run.debug_named);

    // No output file may replace an input: checked before any is opened
    chkfnames(io, sw, fn, run.cgas2);

    // Output files
    int debug_sum = 0;
    for (int k = 1; k <= 8; ++k) debug_sum += sw.jprint(k);
    io.open(23, fn.outprffn.trimmed());
    if (debug_sum != 0) io.open(33, fn.outerrfn.trimmed());
    if (sw.jprint(9) == 1) {
        io.open(9, fn.sumryfn.trimmed());
        // The summary file's heading is written here.
    }
    if (sw.write_iter_file) {
        get_lun(io, run.lun_iter);
        io.open(run.lun_iter, fn.iterfn.trimmed(), Status::unknown, Form::unformatted);
    }
    if (sw.lprtflx) {
        get_lun(io, run.lun_flxasc);
        io.open(run.lun_flxasc, fn.outflxfnasc.trimmed());
        // The flux text file's explanatory heading is written here.
        io.print(6, "Writing flux info to ascii file:", fn.outflxfnasc);
    }
    if (sw.lcontrb) {
        get_lun(io, run.lun_contrb);
        io.open(run.lun_contrb, fn.contrbfn.trimmed());
        io.print(6, "Writing contribution function info to ascii", " file:", fn.contrbfn);
    }

    // Run header and input summary
    prthead(io, sw, run.in, fn, run.cgas2);
    input_summary(io, run.input, run.inchr, run.contrl, sw);

    // Atmosphere, built once for the surface pressure
    run.in.tzero = 273.0;
    run.atmos.pnot = run.input.PRES;
    // relayr(pnot, xpnot) builds the 101-level atmosphere atm_101 here and
    // returns the ozone column above the surface in run.xpnot.

    // Coefficient table of the deck's wavelength range
    int nfound = 0;
    if (get_coef(io, fn, run.coefdb, run.input.START, run.input.stop, run.snacoe.wlcoe, run.snacoe.o3coe,
                 run.snacoe.raycoe, run.snacoe.depcoe, nfound, MAX_WAVE) == 0) {
        // No wavelength to compute is a failed run, not a finished one. Too
        // many wavelengths have had their message; none at all gets one here.
        run.nwave = 0;
        if (nfound == 0) {
            io.print(0, "davaru. No wavelength of the coefficient database ", fn.coeffn.trimmed(),
                     " lies in the range", run.input.START, "to", run.input.stop, "Angstrom.");
        }
        end_of_run(io, run, 1);
    }
    run.nwave = nfound;

    // Iteration file header: counts, angles, wavelengths, azimuths
    if (sw.write_iter_file) {
        run.nazout = sw.lphiindep ? 1 : run.contrl.nazim;
        const int lun = run.lun_iter;
        io.uwrite(lun, run.input.NSCAN, run.input.NTHET, run.nwave, run.contrl.nazim, run.nazout);
        io.uwrite(lun, run.input.SCAN.first(run.input.NSCAN));
        io.uwrite(lun, run.input.THETA.first(run.input.NTHET));
        io.uwrite(lun, run.snacoe.wlcoe.first(run.nwave));
        io.uwrite(lun, run.contrl.azmth.first(run.contrl.nazim));
    }
    run.iband = 1;

    // The wavelength loop comes here.
    end_of_run(io, run, 0);
}

}  // namespace veskal
