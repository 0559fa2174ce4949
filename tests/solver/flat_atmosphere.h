#pragma once
// Test fixture: a plane-parallel Rayleigh atmosphere on the solver's model
// grid, and the solver run on it in flat geometry.
//
// The grid is the one the optical-depth builder makes without gravity
// correction: level 1 the top (depth 0), levels 2..202 at the fixed pressures
// p = exp(-0.0034219 x (1 + 0.067056 x)), x = 202 - i, so level 202 is 1 atm;
// the Rayleigh depth is tau p. An absorber mixed like the air adds `absorb`
// times the Rayleigh depth to the total depth (single-scattering albedo
// 1/(1 + absorb)). The surface at pnot atm cuts the grid as the builder does:
// the first level at or below it moves onto it, and the trapezoid weights
// dtsp and the half-interval weights dtts follow.

#include <cmath>
#include <memory>
#include <vector>

#include "driver/run.h"
#include "geometry/frstz2.h"
#include "io/io.h"
#include "solver/evalit.h"
#include "solver/expone.h"
#include "solver/iniclz.h"
#include "solver/itrate.h"
#include "solver/reflex.h"

namespace veskal::test {

inline void flat_grid(Run& run, double tau, double absorb = 0.0, double pnot = 1.0) {
    Thkns& th = run.thkns;
    th.tt(1) = th.tts(1) = th.plev(1) = 0.0;
    for (int i = 2; i <= nlev; ++i) {
        const double x = 202 - i;
        const double u = double(-0.0034219f) * x * (1.0 + double(0.06705600f) * x);
        th.plev(i) = std::exp(u);
        th.tts(i) = std::exp(std::log(tau) + u);
        th.tt(i) = (1.0 + absorb) * th.tts(i);
        th.ttl(i) = std::log(th.tt(i));
    }
    // Surface cut
    const double ts = tau * pnot;
    int incp1 = nlev;
    th.dtsp(1) = th.dtts(1) = th.tts(2) / 2.0;
    for (int i = 2; i <= nlev - 1; ++i) {
        th.dtsp(i) = (th.tts(i + 1) - th.tts(i - 1)) / 2.0;
        th.dtts(i) = (th.tts(i) - th.tts(i - 1)) / 2.0;
        if (ts <= th.tts(i)) {
            incp1 = i;
            break;
        }
    }
    th.tts(incp1) = ts;
    th.tt(incp1) = (1.0 + absorb) * ts;
    th.ttl(incp1) = std::log(th.tt(incp1));
    th.plev(incp1) = pnot;
    const int incp = incp1 - 1;
    const double h = (th.tts(incp1) - th.tts(incp)) / 2.0;
    th.dtts(incp1) = h;
    th.dtsp(incp1) = h;
    th.dtsp(incp) = h + th.dtts(incp);
    run.incp1 = incp1;
    run.incp = incp;
    run.atmos.ttsfc = th.tt(incp1);
}

inline EvalRecords eval_records(Run& run, Io& io) {
    return EvalRecords{run.contrl, run.atmos,   run.in,     run.switches, run.emm,   run.depolt,
                       run.eks,    run.czsing,  run.crefdir, run.consts, run.out,  run.buff2,
                       run.buff3,  run.buff4,   run.totals, run.czfunc, io,
                       run.thkns,  run.ccontrb};
}

inline ReflexRecords reflex_records(Run& run, Io& io) {
    return ReflexRecords{run.thkns, run.contrl, run.in, run.switches, run.emm,
                         run.depolt, run.eks,   run.out, run.buff1,   io, run.atmos};
}

// The observation of one wavelength: angles in degrees.
struct Scene {
    double tau = 0.25;     // Rayleigh optical depth of the column
    double absorb = 0.0;   // absorption depth per unit Rayleigh depth
    double pnot = 1.0;     // surface pressure, atm
    int ipol = 0;          // 0 pure Rayleigh, 1 depolarised
    double rhon = 0.0;     // depolarisation factor
    int itmax = 12;        // sweeps
    bool ldown = false;    // transmitted to the ground instead of reflected at the top
    std::vector<double> theta{30.0};  // solar zenith angles
    std::vector<double> scan{0.0};    // scan (view) angles, at most 9
    std::vector<double> azm{0.0};     // relative azimuths, at most 7
    std::vector<double> alb{};        // surface albedos, at most 11
};

// The flat-geometry sequence of one wavelength: run constants, depolarisation
// constants, angle tables, grid, out-going beam, kernels, surface problem.
inline void prepare(Run& run, Io& io, const Scene& sc) {
    iniclz(run.consts, run.es);
    run.depolt.ipol = sc.ipol;
    run.depolt.rhon = sc.rhon;
    iniclz1(run.depolt);
    Contrl& c = run.contrl;
    c.nthet = int(sc.theta.size());
    c.nscan = int(sc.scan.size());
    c.nazim = int(sc.azm.size());
    c.nalb = int(sc.alb.size());
    for (int j = 1; j <= c.nthet; ++j) c.theta(j) = sc.theta[j - 1];
    for (int k = 1; k <= c.nscan; ++k) c.scan(k) = sc.scan[k - 1];
    for (int l = 1; l <= c.nazim; ++l) c.azmth(l) = sc.azm[l - 1];
    for (int a = 1; a <= c.nalb; ++a) c.alb(a) = sc.alb[a - 1];
    run.in.itmax = sc.itmax;
    run.in.ipsudo = 0;
    run.switches.ldown = sc.ldown;
    run.switches.lsphout = false;
    for (int n = 1; n <= 10; ++n) run.switches.jprint(n) = 0;
    emmat(c.nscan, c.nthet, c.nazim, c.theta, c.scan, c.azmth, run.depolt, run.consts, run.emm);
    flat_grid(run, sc.tau, sc.absorb, sc.pnot);
    for (int k = 1; k <= c.nscan; ++k)
        run.crefdir.refdir(k) = sc.ldown ? 0.0 : std::exp(-run.atmos.ttsfc / run.emm.emu(k));
    expone(run.incp, run.incp1, c.nscan, run.thkns, run.emm, run.depolt, run.consts, run.switches, run.es,
           run.eks, run.kmat, io);
    ReflexRecords rr = reflex_records(run, io);
    reflex(run.in.itmax, run.kmat, run.incp1, rr);
}

// One solar zenith angle j: the direct beam and the iteration.
inline void solve_angle(Run& run, Io& io, int j) {
    frstz2(run.trbeam, run.contrl.theta(j), run.out.fs, run.incp1, run.thkns, run.consts);
    EvalRecords er = eval_records(run, io);
    itrate(run.trbeam, run.incp1, run.in.itmax, j, run.kmat, er);
}

}  // namespace veskal::test
