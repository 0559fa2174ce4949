#pragma once
// Test fixture: a layer atmosphere, the optical depths of one wavelength on it
// and the spherical shells, as a run makes them; and isothermal atmospheres
// whose shells and slant columns are known independently of the code.
// Includes only the program's headers, so that the benchmarks use it too.

#include <cmath>

#include "atmosphere/cp101.h"
#include "atmosphere/opthik.h"
#include "atmosphere/relayr.h"
#include "atm_101.h"
#include "atm_11.h"
#include "atmos.h"
#include "cgas2.h"
#include "chpmn.h"
#include "consts.h"
#include "contrl.h"
#include "crefdir.h"
#include "depolt.h"
#include "eks.h"
#include "emm.h"
#include "es.h"
#include "input.h"
#include "kmat.h"
#include "out.h"
#include "switches.h"
#include "thkns.h"
#include "geometry/slant.h"
#include "io/io.h"
#include "numerics/spline.h"
#include "solver/iniclz.h"

namespace veskal::test {

// The records of one wavelength's geometry and kernels, with the values the
// driver hands on (a run's state without its large result arrays). Several
// megabytes: allocate it on the heap.
struct Geometry {
    Switches switches;
    Consts consts;
    Es es;
    Input input;
    Atm101 atm_101;
    Atm11 atm_11;
    Atmos atmos;
    Contrl contrl;
    Cgas2 cgas2;
    Thkns thkns;
    Chpmn chpmn;
    Depolt depolt;
    Emm emm;
    Eks eks;
    Kmat kmat;
    Crefdir crefdir;
    Out out;
    double xpnot = 0.0;
    FArray1<double, 2> o3tcoef{};
    FArray1<double, nlev101> p{}, t{}, tl{};
    FArray2<double, 4, nmax> coftl{};
    int incp = 0, incp1 = 0;
    FArray1<double, nmax> h{}, ps{};
    int lmax = 0;
    double s = 0.0;
    FArray1<double, nlev> trbeam{};
};

// Ozone absorption (1/atm-cm) and Rayleigh depth of 1 atm near 312 nm, from
// the example coefficient database: a strongly absorbing wavelength.
inline constexpr double coefo3_312 = 1.960363;
inline constexpr double coefray_312 = 1.027542;

// The 101-level atmosphere of the layers in run.input for the surface
// pressure pnot.
inline void layer_atmosphere(Geometry& run, Io& io, int gc_type = 2, double pnot = 1.0) {
    iniclz(run.consts, run.es);
    for (int n = 1; n <= 10; ++n) run.switches.jprint(n) = 0;
    run.switches.gc_type = gc_type;
    run.atmos.pnot = pnot;
    relayr(io, run.atm_101, run.atm_11, run.input, run.switches, run.consts, pnot, run.xpnot);
}

// The shells of the current optical depths, as the driver asks for them.
inline void shells(Geometry& run, Io& io) {
    run.lmax = 82;
    run.contrl.nsub = 6;
    slant(run.h, run.ps, run.coftl, run.s, run.lmax, run.chpmn, run.atm_101, run.atmos, run.thkns, run.contrl,
          run.switches, run.consts, io);
}

// One wavelength on the atmosphere: optical depths, surface cut, shells.
inline void wavelength(Geometry& run, Io& io, double coefray, double coefo3 = 0.0) {
    run.atmos.coefray = coefray;
    run.atmos.coefo3 = coefo3;
    run.o3tcoef(1) = run.o3tcoef(2) = 0.0;
    opthik(io, run.thkns, run.atmos, run.atm_101, run.cgas2, run.switches, run.consts, run.p, run.t, run.tl,
           run.coftl, 273.0, run.o3tcoef);
    dtaus(io, run.thkns, run.atmos, run.contrl, run.atm_101, run.switches, run.consts, run.coftl, run.incp,
          run.xpnot, run.incp1);
    shells(run, io);
}

// An isothermal atmosphere of scale height H (km), without gravity factor,
// surface at 1 atm, for the optical-depth routines: pressure exp(-z/H) atm,
// an ozone column of `mix` atm-cm per atm of pressure above each level (mixed
// like the air) at the reference temperature. A wavelength's total depth is
// then (coefray + coefo3 mix) p.
inline void isothermal_atmosphere(Geometry& run, double H, double mix) {
    iniclz(run.consts, run.es);
    for (int n = 1; n <= 10; ++n) run.switches.jprint(n) = 0;
    run.switches.gc_type = 0;
    run.atmos.pnot = 1.0;
    cp101(run.atm_101);
    for (int i = 1; i <= nlev101; ++i) {
        run.atm_101.x_101(i) = mix * run.atm_101.p_101(i);
        run.atm_101.t_101(i) = 273.0;
        run.atm_101.z_101(i) = -H * run.atm_101.p_101lg(i);
    }
    for (int i = 1; i <= nlev82; ++i) {
        run.atm_101.hhold(i) = double(i - 1);
        run.atm_101.pshold(i) = std::exp(-double(i - 1) / H);
    }
    run.xpnot = mix;
}

// The shells' own input for an isothermal atmosphere of scale height H (km)
// without gravity factor:
// pressure exp(-z/H) atm on the one-kilometre grid, Rayleigh depth coefray p on
// the profile levels, and total depth (1 + k) times the Rayleigh depth (an
// absorber mixed like the air), or exp(ln_total_shift) times it in general.
inline void exponential_atmosphere(Geometry& run, Io& io, double H, double coefray, double ln_total_shift) {
    iniclz(run.consts, run.es);
    for (int n = 1; n <= 10; ++n) run.switches.jprint(n) = 0;
    run.switches.gc_type = 0;
    run.atmos.coefray = coefray;
    for (int i = 1; i <= nlev82; ++i) {
        run.atm_101.hhold(i) = double(i - 1);
        run.atm_101.pshold(i) = std::exp(-double(i - 1) / H);
    }
    for (int i = 1; i <= nlev101; ++i) {
        run.thkns.tsl(i) = std::log(coefray) + (double(i) - 101.0) / 20.0 * std::log(10.0);
        run.tl(i) = run.thkns.tsl(i) + ln_total_shift;
    }
    splset(io, run.thkns.tsl.all(), run.tl.all(), run.coftl.all(), nlev101);
}

}  // namespace veskal::test
