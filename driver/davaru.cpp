#include "driver/davaru.h"

#include <cmath>

#include "atmosphere/getgascoe.h"
#include "atmosphere/getgasprf.h"
#include "atmosphere/opthik.h"
#include "atmosphere/relayr.h"
#include "driver/chkfnames.h"
#include "driver/contrb_file.h"
#include "driver/get_coef.h"
#include "driver/get_lun.h"
#include "driver/iter_file.h"
#include "driver/prthead.h"
#include "driver/rdcmdln.h"
#include "driver/rdenv.h"
#include "driver/readin.h"
#include "driver/result_files.h"
#include "driver/tbprnt.h"
#include "geometry/crfndx.h"
#include "geometry/firstz.h"
#include "geometry/firstzmuop.h"
#include "geometry/firstzr.h"
#include "geometry/frstz2.h"
#include "geometry/slant.h"
#include "solver/expone.h"
#include "solver/exponesph.h"
#include "solver/iniclz.h"
#include "solver/itrate.h"
#include "solver/reflex.h"
#include "solver/sumry.h"

namespace veskal {

namespace {

// The records the solver reads and writes, bound once for the run.
struct SolverRecords {
    EvalRecords eval;
    ReflexRecords reflex;
};

// Debug tables are on when any of the print switches 1 to 8 is set: only
// whether their sum is 0 matters.
bool debug_on(const Switches& sw) {
    int sum = 0;
    for (int k = 1; k <= 8; ++k) sum += sw.jprint(k);
    return sum != 0;
}

// The direct beam of the solar zenith angle sza along each line of sight
// (ipsudo 2): for every scan angle and azimuth the beam at the points where
// the line crosses the model levels, with the direct flux at the ground of
// that line; then the straight spherical beam over the ground point, which
// the iteration starts from, and the line-of-sight columns of czsing made
// into corrections against it.
void los_beam(Io& io, Run& run, double sza) {
    const Input& inp = run.input;
    const Contrl& c = run.contrl;
    auto& czsing = run.czsing.czsing;
    FArray1<double, nlev> column{};
    for (int k = 1; k <= inp.NSCAN; ++k) {
        for (int l = 1; l <= c.nazim; ++l) {
            firstzmuop(run.h, run.ps, column, sza, run.s, run.lmax, run.incp1, inp.SCAN(k), c.azmth(l), run.chpmn,
                       run.thkns, run.switches, run.consts, run.out, io);
            for (int m = 1; m <= nlev; ++m) czsing(m, l, k) = column(m);
            run.fs_view(l, k) = run.out.fs;
        }
    }
    firstz(run.h, run.ps, run.trbeam, sza, run.s, run.lmax, run.incp1, run.chpmn, run.thkns, run.switches,
           run.consts, run.out, io);
    for (int k = 1; k <= inp.NSCAN; ++k)
        for (int l = 1; l <= c.nazim; ++l)
            for (int m = 1; m <= nlev; ++m) czsing(m, l, k) = czsing(m, l, k) - run.trbeam(m);
}

// One solar zenith angle j of wavelength i: the direct beam, the iteration
// (which evaluates the intensities and writes the summary rows), then the
// angle's results into the run-wide arrays and its lines and records.
void solar_zenith_angle(Io& io, Run& run, SolverRecords& rec, int i, int j) {
    const Switches& sw = run.switches;
    const Input& inp = run.input;
    const Contrl& c = run.contrl;
    Out& out = run.out;
    Results& res = run.results;
    const double sza = inp.THETA(j);

    if (sw.jprint(9) == 1) io.write(6, "(' davaru. now doing calc for sza ',f7.2)", sza);

    // Direct solar beam to every model level, and the direct flux at the
    // ground that belongs to each line of sight: in a flat atmosphere
    // (ipsudo 0), a spherical one (ipsudo 1), with refracted rays when
    // irefrac is 1, or a spherical one corrected along each line of sight
    // (ipsudo 2).
    if (run.in.ipsudo == 2) {
        los_beam(io, run, sza);
    } else {
        if (run.in.ipsudo == 0)
            frstz2(run.trbeam, sza, out.fs, run.incp1, run.thkns, run.consts);
        else if (sw.irefrac == 1)
            firstzr(run.h, run.ps, run.trbeam, sza, run.atmos.wavlen, run.lmax, run.incp1, run.chpmn, run.thkns,
                    run.atm_101, sw, run.consts, run.dbendmin, out, io);
        else
            firstz(run.h, run.ps, run.trbeam, sza, run.s, run.lmax, run.incp1, run.chpmn, run.thkns, sw, run.consts,
                   out, io);
        for (int k = 1; k <= inp.NSCAN; ++k)
            for (int l = 1; l <= c.nazim; ++l) run.fs_view(l, k) = out.fs;
    }

    itrate(run.trbeam, run.incp1, run.in.itmax, j, run.kmat, rec.eval);

    // Results of the angle. t_out: the view-path transmission, direct and
    // diffuse, times the total downward flux at the ground for a black
    // surface, (refdir + tnstr)(gg + fs); with sb it gives any albedo's
    // contribution.
    const auto& refdir = run.crefdir.refdir;
    for (int k = 1; k <= c.nscan; ++k) {
        for (int l = 1; l <= c.nazim; ++l) {
            (*res.i0_out)(k, j, i, l) = out.ei0(k, l);
            (*res.z1_out)(k, j, i, l) = run.czfunc.ej1top(k, l);
            (*res.z2_out)(k, j, i, l) = run.czfunc.ej2top(k, l);
            (*res.t_out)(k, j, i, l) = (refdir(k) + out.tnstr(k)) * (out.gg + run.fs_view(l, k));
        }
    }

    if (sw.write_iter_file) write_iter_angle(io, run.lun_iter, run, i, j);
    if (sw.jprint(8) == 1) tbprnt(io, sza, c, out, run.totals);
    if (sw.lprtflx) {
        res.f0atten_out(j, i) = run.trbeam(run.incp1);
        res.gg_out(j, i) = out.gg;
        res.ggp_out(j, i) = out.ggp;
        write_flux_row(io, run.lun_flxasc, run, i, j);
    }
    if (sw.lcontrb) {
        if (i == 1 && j == 1) write_contrb_heading(io, run.lun_contrb, run);
        write_contrb_blocks(io, run.lun_contrb, run, j);
    }
}

// Wavelength i of the coefficient table: its coefficients, optical depths,
// angle tables, kernels and surface problem, then every solar zenith angle.
void wavelength(Io& io, Run& run, SolverRecords& rec, bool debug, int i) {
    const Switches& sw = run.switches;
    const Input& inp = run.input;
    const Snacoe& co = run.snacoe;
    Atmos& atmos = run.atmos;
    Contrl& c = run.contrl;
    Results& res = run.results;

    atmos.wavlen = co.wlcoe(i);
    atmos.coefo3 = co.o3coe(1, i);
    run.o3tcoef(1) = co.o3coe(2, i);
    run.o3tcoef(2) = co.o3coe(3, i);
    atmos.coefray = co.raycoe(i);
    run.depolt.rhon = co.depcoe(i);

    if (debug) io.write(33, "(//,' ***** Output for wavelength ',f7.2,' *****',//)", co.wlcoe(i));
    io.write(6, "(' davaru. now doing calc for wavelength ',f7.2)", atmos.wavlen);

    // Absorption coefficients of the further gases at this wavelength
    if (run.cgas2.ngas > 1) {
        int lun = 0;
        get_lun(io, lun);
        getgascoe(io, run.cgas2, run.gastab, run.consts, atmos.wavlen, lun);
    }

    // Sweeps from the iteration table. Band b serves the wavelengths above
    // iter_wl(b) up to and including iter_wl(b + 1) (band 1 everything up to
    // iter_wl(2)); the band only moves forward, as the table is in ascending
    // wavelength.
    while (run.iband < inp.NUM_ITER && inp.iter_wl(run.iband + 1) < atmos.wavlen) ++run.iband;
    run.in.itmax = inp.iter_num(run.iband);

    // The refractivity profile of the wavelength, made for every wavelength
    // although only the refracted direct beam reads it
    crfndx(atmos.wavlen, run.atm_101);
    if (debug) io.write(33, "('davaru wavelength', 1pe12.4)", atmos.wavlen);

    // Depolarisation constants and angle tables of the wavelength
    iniclz1(run.depolt);
    emmat(c.nscan, c.nthet, c.nazim, c.theta, c.scan, c.azmth, run.depolt, run.consts, run.emm);

    // The columns of the further gases, built once, on the first wavelength,
    // for every optical-depth computation of the run
    if (run.cgas2.ngas > 1 && !run.cgas2.lgasprfread) {
        for (int g = 1; g <= run.cgas2.ngas - 1; ++g) {
            int lun = 0;
            get_lun(io, lun);
            getgasprf(io, run.cgas2, run.atm_101, atmos, sw, run.consts, g, lun);
        }
        run.cgas2.lgasprfread = true;
    }

    // Optical depths on the profile levels and the model grid, cut at the
    // ground; the absorption depth at the ground is coefabs xpnot
    opthik(io, run.thkns, atmos, run.atm_101, run.cgas2, sw, run.consts, run.p, run.t, run.tl, run.coftl,
           run.in.tzero, run.o3tcoef);
    dtaus(io, run.thkns, atmos, c, run.atm_101, sw, run.consts, run.coftl, run.incp, run.xpnot, run.incp1);
    res.tauabs_out(i) = c.coefabs * run.xpnot;
    res.tauray_out(i) = atmos.ttsfc - res.tauabs_out(i);

    // Spherical shells: slant refines lmax from 82 one-kilometre levels to
    // six sub-layers each
    run.lmax = nlev82;
    c.nsub = 6;
    slant(run.h, run.ps, run.coftl, run.s, run.lmax, run.chpmn, run.atm_101, atmos, run.thkns, c, sw, run.consts,
          io);

    // Out-going beam. In a flat atmosphere: direct transmission of the whole
    // column along each view direction, exp(-ttsfc/mu), none when looking up
    // from the ground; then the attenuation weights and the kernel matrix.
    // Along a spherical line of sight (lsphout) exponesph sets refdir itself.
    if (!sw.lsphout) {
        for (int k = 1; k <= c.nscan; ++k)
            run.crefdir.refdir(k) = sw.ldown ? 0.0 : std::exp(-atmos.ttsfc / run.emm.emu(k));
        expone(run.incp, run.incp1, c.nscan, run.thkns, run.emm, run.depolt, run.consts, sw, run.es, run.eks,
               run.kmat, io);
    } else {
        exponesph(run.h, run.ps, run.coftl, run.lmax, run.incp, run.incp1, c.nscan, run.chpmn, run.thkns, run.emm,
                  run.depolt, run.consts, sw, run.es, run.eks, run.kmat, run.crefdir, io);
    }

    // Surface problem, shared by every solar zenith angle of the wavelength
    reflex(run.in.itmax, run.kmat, run.incp1, rec.reflex);
    if (sw.write_iter_file) write_iter_wavelength(io, run.lun_iter, run);

    for (int j = 1; j <= inp.NTHET; ++j) solar_zenith_angle(io, run, rec, i, j);

    res.sb_out(i) = run.out.sb;
    if (sw.lprtflx) res.sbp_out(i) = run.out.sbp;
}

// End of the run, also of one that loaded no wavelength: the N-value file and
// the unformatted flux file from the run-wide arrays, every file closed, and
// the process ended with `status`.
[[noreturn]] void end_of_run(Io& io, Run& run, int status) {
    const Switches& sw = run.switches;
    const Cfilenames& fn = run.cfilenames;
    if (sw.jprint(10) == 1) {
        io.open(40, fn.nvalfn.trimmed(), Status::unknown, Form::unformatted);
        write_nval_file(io, run);
    }
    if (sw.lprtflx) {
        // The stream is taken while the text file still holds its own, so the
        // two numbers differ
        int lun = 0;
        get_lun(io, lun);
        io.close(run.lun_flxasc);
        io.print(6, "Writing flux info to binary file:", fn.outflxfnbin);
        io.open(lun, fn.outflxfnbin.trimmed(), Status::unknown, Form::unformatted);
        write_flux_bin(io, lun, run);
        io.close(lun);
    }
    if (sw.write_iter_file) io.close(run.lun_iter);
    if (sw.lcontrb) io.close(run.lun_contrb);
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
    readin(io, run.input, run.inchr, run.contrl, sw, run.depolt, run.in, fn, run.debug_named);

    // A run whose output file would replace an input or another output is
    // refused before any output file is opened
    chkfnames(io, sw, fn, run.cgas2);

    // Output files
    const bool debug = debug_on(sw);
    io.open(23, fn.outprffn.trimmed());
    if (debug) io.open(33, fn.outerrfn.trimmed());
    if (sw.jprint(9) == 1) {
        io.open(9, fn.sumryfn.trimmed());
        write_sumry_heading(io);
    }
    if (sw.write_iter_file) {
        get_lun(io, run.lun_iter);
        io.open(run.lun_iter, fn.iterfn.trimmed(), Status::unknown, Form::unformatted);
    }
    if (sw.lprtflx) {
        get_lun(io, run.lun_flxasc);
        io.open(run.lun_flxasc, fn.outflxfnasc.trimmed());
        write_flux_heading(io, run.lun_flxasc);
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
    relayr(io, run.atm_101, run.atm_11, run.input, run.userprof, run.us76, fn, sw, run.consts, run.atmos.pnot,
           run.xpnot);

    // Coefficient table of the deck's wavelength range
    int nfound = 0;
    if (get_coef(io, fn, run.coefdb, run.input.START, run.input.stop, run.snacoe.wlcoe, run.snacoe.o3coe,
                 run.snacoe.raycoe, run.snacoe.depcoe, nfound, MAX_WAVE) == 0) {
        // No wavelength to compute is a failed run, not a finished one: the
        // end-of-run files are written with no wavelength, and the run ends
        // with status 1. Too many wavelengths have had their message; none at
        // all gets one here.
        run.nwave = 0;
        if (nfound == 0) {
            io.print(0, "davaru. No wavelength of the coefficient database ", fn.coeffn.trimmed(),
                     " lies in the range", run.input.START, "to", run.input.stop, "Angstrom.");
        }
        end_of_run(io, run, 1);
    }
    run.nwave = nfound;

    if (sw.write_iter_file) write_iter_header(io, run.lun_iter, run);
    run.iband = 1;

    SolverRecords rec{
        EvalRecords{run.contrl, run.atmos, run.in, sw, run.emm, run.depolt, run.eks, run.czsing, run.crefdir,
                    run.consts, run.out, run.buff2, run.buff3, run.buff4, run.totals, run.czfunc, io,
                    run.thkns, run.ccontrb},
        ReflexRecords{run.thkns, run.contrl, run.in, sw, run.emm, run.depolt, run.eks, run.out, run.buff1, io,
                      run.atmos},
    };
    for (int i = 1; i <= run.nwave; ++i) wavelength(io, run, rec, debug, i);

    end_of_run(io, run, 0);
}

}  // namespace veskal
