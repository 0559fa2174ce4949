#pragma once
// The state of one run: every shared record, the run-wide result arrays and
// the values the driver hands from one call to the next, owned by the run and
// handed down to the routines by reference. A test builds a fresh Run to start
// from the initial values.
//
// A Run is several megabytes (kmat alone is 202 x 5 x 202 doubles): always
// heap-allocate it, in tests too: auto run = std::make_unique<veskal::Run>();
// (qualified inside a GoogleTest body, where Run names the test's own method).

#include "atm_101.h"
#include "atm_11.h"
#include "atmos.h"
#include "buff1.h"
#include "buff2.h"
#include "buff3.h"
#include "buff4.h"
#include "ccontrb.h"
#include "cfilenames.h"
#include "cgas2.h"
#include "chpmn.h"
#include "consts.h"
#include "contrl.h"
#include "crefdir.h"
#include "czfunc.h"
#include "czsing.h"
#include "depolt.h"
#include "driver/results.h"
#include "eks.h"
#include "emm.h"
#include "es.h"
#include "farray.h"
#include "gastab.h"
#include "geometry/refracray.h"
#include "in.h"
#include "inchr.h"
#include "input.h"
#include "kmat.h"
#include "out.h"
#include "parameter.h"
#include "snacoe.h"
#include "switches.h"
#include "thkns.h"
#include "totals.h"
#include "us76.h"
#include "userprof.h"

namespace veskal {

struct Run {
    // Configuration
    Switches switches;
    Cfilenames cfilenames;
    In in;
    // Input deck and coefficient table
    Input input;
    Inchr inchr;
    Contrl contrl;
    Snacoe snacoe;
    // Atmosphere and optical depth
    Atmos atmos;
    Atm101 atm_101;
    Atm11 atm_11;
    Userprof userprof;
    Us76 us76;
    Cgas2 cgas2;
    Gastab gastab;
    Thkns thkns;
    // Spherical geometry and the direct beam
    Chpmn chpmn;
    Czsing czsing;
    // Solver
    Consts consts;
    Depolt depolt;
    Emm emm;
    Es es;
    Eks eks;
    Kmat kmat;
    Crefdir crefdir;
    Out out;
    Buff1 buff1;
    Buff2 buff2;
    Buff3 buff3;
    Buff4 buff4;
    Totals totals;
    Czfunc czfunc;
    Ccontrb ccontrb;

    // Run-wide result arrays
    Results results;

    // Kept by the coefficient-database reader: loaded flag and stream
    Coefdb coefdb;
    // The command line named a debug file (-d)
    bool debug_named = false;
    // Streams taken from the pool for the iteration, flux text and contribution files (0 when not open)
    int lun_iter = 0;
    int lun_flxasc = 0;
    int lun_contrb = 0;

    // Values the driver holds for the run or the wavelength and hands on
    int nwave = 0;                          // wavelengths in the coefficient table; 0 when none was loaded
    int iband = 0;                          // current entry of the iteration table; set to 1 before the first wavelength, only moves forward
    int nazout = 0;                         // azimuths written to the result files: 1 when lphiindep, else nazim
    double xpnot = 0.0;                     // atm-cm, ozone column above the surface
    FArray1<double, 2> o3tcoef{};           // ozone temperature coefficients c1 (per K) and c2 (per K^2) of the wavelength
    FArray1<double, nlev101> p{};           // atm, pressure of each profile level (work column of opthik)
    FArray1<double, nlev101> t{};           // total vertical optical depth at each profile level (work column of opthik)
    FArray1<double, nlev101> tl{};          // ln t (work column of opthik)
    FArray2<double, 4, nmax> coftl{};       // not-a-knot spline of ln total depth against tsl, 4 coefficients per interval; later work space of exponesph
    int incp = 0;                           // model layers in use, incp1 - 1
    int incp1 = 0;                          // model levels in use, the index of the surface level
    FArray1<double, nmax> h{};              // Earth radii, radius of each spherical level, 1 + z/r, top first
    FArray1<double, nmax> ps{};             // Rayleigh optical depth above level 1 (element 1) and of each shell
    int lmax = 0;                           // spherical levels: 82 before each shell build, 487 after
    double s = 0.0;                         // shell thicknesses per Earth radius, r nsub (path scale of the shells)
    FArray1<double, nlev> trbeam{};         // transmission of the direct solar beam from the top to each model level, current solar zenith angle
    FArray2<double, nazmx, nscanmx> fs_view{};  // direct solar flux at the surface belonging to each line of sight (azimuth, scan angle)
    double dbendmin = dbendmin_initial;     // rad, tolerance and shadow margin of the refracted beam's apparent-angle search; only grows during the run
};

}  // namespace veskal
