// Cost of the spherical geometry of one wavelength on the example deck's
// atmosphere: the shells, the direct beam of one solar zenith angle (the sun
// high, low, and below the horizon), and the spherical line of sight with the
// kernel matrix for 9 view directions (with the flat out-going beam on the
// same grid for comparison); and the direct beam along each line of sight of
// one solar zenith angle of the example deck (3 scan angles times 3
// azimuths).

#include <benchmark/benchmark.h>

#include <memory>

#include "geometry/crfndx.h"
#include "geometry/firstz.h"
#include "geometry/firstzr.h"
#include "geometry/refracray.h"
#include "geometry/firstzmuop.h"
#include "solver/expone.h"
#include "solver/exponesph.h"
#include "tests/geometry/shells.h"

namespace {

using veskal::Io;
using veskal::test::Geometry;

std::unique_ptr<Geometry> example_wavelength() {
    auto g = std::make_unique<Geometry>();
    Io io;
    // The example deck's layers (examples/PROF), surface layer first
    const double ozone[11] = {15.0, 12.0, 22.0, 49.0, 74.0, 67.0, 47.0, 24.0, 9.5, 3.5, 2.0};
    const double temp[11] = {269.76, 236.43, 216.65, 216.65, 217.93, 222.40, 226.95, 237.02, 250.88, 265.54, 234.93};
    g->input.n_p_lay = 11;
    for (int k = 1; k <= 11; ++k) {
        g->input.ozone(12 - k) = ozone[k - 1];
        g->input.temp(12 - k) = temp[k - 1];
    }
    g->input.temp(17) = g->input.temp(11) + 0.5 * (g->input.temp(11) - g->input.temp(10));
    veskal::test::layer_atmosphere(*g, io);
    veskal::test::wavelength(*g, io, veskal::test::coefray_312, veskal::test::coefo3_312);

    g->depolt.ipol = 1;
    g->depolt.rhon = 0.0320;
    veskal::iniclz1(g->depolt);
    veskal::Contrl& c = g->contrl;
    c.nscan = 9;
    c.nthet = 1;
    c.nazim = 1;
    c.theta(1) = 60.0;
    for (int k = 1; k <= 9; ++k) c.scan(k) = 10.0 * (k - 1);
    veskal::emmat(c.nscan, c.nthet, c.nazim, c.theta, c.scan, c.azmth, g->depolt, g->consts, g->emm);
    return g;
}

void BM_Slant(benchmark::State& state) {
    auto g = example_wavelength();
    Io io;
    for (auto _ : state) {
        veskal::test::shells(*g, io);
        benchmark::DoNotOptimize(g->chpmn.xs(1));
    }
}
BENCHMARK(BM_Slant)->Unit(benchmark::kMicrosecond);

void BM_Firstz(benchmark::State& state) {
    auto g = example_wavelength();
    Io io;
    for (auto _ : state) {
        veskal::firstz(g->h, g->ps, g->trbeam, double(state.range(0)), g->s, g->lmax, g->incp1, g->chpmn, g->thkns,
                       g->switches, g->consts, g->out, io);
        benchmark::DoNotOptimize(g->trbeam(g->incp1));
    }
}
BENCHMARK(BM_Firstz)->Arg(30)->Arg(85)->Arg(95)->Unit(benchmark::kMicrosecond);

void BM_Exponesph(benchmark::State& state) {
    auto g = example_wavelength();
    Io io;
    for (auto _ : state) {
        veskal::exponesph(g->h, g->ps, g->coftl, g->lmax, g->incp, g->incp1, g->contrl.nscan, g->chpmn, g->thkns,
                          g->emm, g->depolt, g->consts, g->switches, g->es, g->eks, g->kmat, g->crefdir, io);
        benchmark::DoNotOptimize(g->kmat.kmat(1, 1, 1));
    }
}
BENCHMARK(BM_Exponesph)->Unit(benchmark::kMillisecond);

void BM_ExponeSameGrid(benchmark::State& state) {
    auto g = example_wavelength();
    Io io;
    for (auto _ : state) {
        veskal::expone(g->incp, g->incp1, g->contrl.nscan, g->thkns, g->emm, g->depolt, g->consts, g->switches, g->es,
                       g->eks, g->kmat, io);
        benchmark::DoNotOptimize(g->kmat.kmat(1, 1, 1));
    }
}
BENCHMARK(BM_ExponeSameGrid)->Unit(benchmark::kMillisecond);

}  // namespace

// The line-of-sight beams of one solar zenith angle: every scan angle and
// azimuth of the example deck (scan angles 0, 30, 60; azimuths 0, 90, 180)
void BM_FirstzmuopOneSza(benchmark::State& state) {
    auto g = example_wavelength();
    Io io;
    const double sza = double(state.range(0));
    veskal::FArray1<double, veskal::nlev> T{};
    for (auto _ : state) {
        for (double scan : {0.0, 30.0, 60.0}) {
            for (double azm : {0.0, 90.0, 180.0}) {
                veskal::firstzmuop(g->h, g->ps, T, sza, g->s, g->lmax, g->incp1, scan, azm, g->chpmn, g->thkns,
                                   g->switches, g->consts, g->out, io);
                benchmark::DoNotOptimize(T(g->incp1));
            }
        }
    }
}
BENCHMARK(BM_FirstzmuopOneSza)->Arg(30)->Arg(75)->Arg(95)->Unit(benchmark::kMicrosecond);

// The refracted direct beam of one solar zenith angle on the 487 spherical
// levels at 312 nm (the sun high, low, and below the horizon), and one search
// for the apparent sun from a point 20 km up on those levels.
void BM_Firstzr(benchmark::State& state) {
    auto g = example_wavelength();
    Io io;
    veskal::crfndx(3120.0, g->atm_101);
    double dbendmin = veskal::dbendmin_initial;
    for (auto _ : state) {
        veskal::firstzr(g->h, g->ps, g->trbeam, double(state.range(0)), 3120.0, g->lmax, g->incp1, g->chpmn, g->thkns,
                        g->atm_101, g->switches, g->consts, dbendmin, g->out, io);
        benchmark::DoNotOptimize(g->trbeam(g->incp1));
    }
}
BENCHMARK(BM_Firstzr)->Arg(30)->Arg(85)->Arg(95)->Unit(benchmark::kMillisecond);

void BM_Refracray(benchmark::State& state) {
    auto g = example_wavelength();
    Io io;
    veskal::crfndx(3120.0, g->atm_101);
    // The refractivity of the spherical levels, as the refracted beam makes it
    auto grid = std::make_unique<veskal::Rfgrid>();
    int code = 2;
    veskal::spline(io, g->atm_101.z_101.all(), g->atm_101.rfndx.all(), veskal::nlev101, double(1e30f),
                   double(1e30f), g->atm_101.d2_101.all(), code);
    for (int i = 1; i <= g->lmax; ++i) {
        grid->zlev(i) = (g->h(i) - 1.0) * g->consts.r;
        veskal::splint(io, g->atm_101.z_101.all(), g->atm_101.rfndx.all(), g->atm_101.d2_101.all(), veskal::nlev101,
                       grid->zlev(i), grid->rflev(i), code);
    }
    veskal::set_rfgrid(*grid, g->lmax, g->consts);
    auto path = std::make_unique<veskal::Raypath>();
    double dbendmin = veskal::dbendmin_initial, thtap = 0.0;
    int lshadow = 0;
    const double tht0 = double(state.range(0)) * g->consts.dtr2;
    for (auto _ : state) {
        veskal::refracray(20.0, tht0, g->consts.r, *grid, thtap, *path, lshadow, false, dbendmin, g->consts, io);
        benchmark::DoNotOptimize(thtap);
    }
}
BENCHMARK(BM_Refracray)->Arg(30)->Arg(85)->Arg(95)->Unit(benchmark::kMicrosecond);
