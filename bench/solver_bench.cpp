// Cost of the solver's two hot paths: the kernel matrix of one wavelength
// (202 levels, 9 view directions) and the iteration of one solar zenith angle
// (direct beam, sweeps, evaluation at 9 scan angles and 7 azimuths).

#include <benchmark/benchmark.h>

#include <memory>

#include "tests/solver/flat_atmosphere.h"

namespace {

using veskal::Io;
using veskal::Run;

veskal::test::Scene scene(int itmax) {
    veskal::test::Scene sc;
    sc.tau = 1.0;
    sc.absorb = 0.3;
    sc.ipol = 1;
    sc.rhon = 0.0295;
    sc.itmax = itmax;
    sc.theta = {30.0, 60.0};
    sc.scan = {0.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0};
    sc.azm = {0.0, 30.0, 60.0, 90.0, 120.0, 150.0, 180.0};
    sc.alb = {0.0, 0.3, 0.8};
    return sc;
}

void BM_KernelMatrix(benchmark::State& state) {
    auto run = std::make_unique<Run>();
    Io io;
    veskal::test::prepare(*run, io, scene(6));
    for (auto _ : state) {
        veskal::expone(run->incp, run->incp1, run->contrl.nscan, run->thkns, run->emm, run->depolt, run->consts,
                       run->switches, run->es, run->eks, run->kmat, io);
        benchmark::DoNotOptimize(run->kmat.kmat(1, 1, 1));
    }
}
BENCHMARK(BM_KernelMatrix)->Unit(benchmark::kMillisecond);

void BM_SurfaceProblem(benchmark::State& state) {
    auto run = std::make_unique<Run>();
    Io io;
    veskal::test::prepare(*run, io, scene(int(state.range(0))));
    for (auto _ : state) {
        veskal::ReflexRecords rr = veskal::test::reflex_records(*run, io);
        veskal::reflex(run->in.itmax, run->kmat, run->incp1, rr);
        benchmark::DoNotOptimize(run->out.sb);
    }
}
BENCHMARK(BM_SurfaceProblem)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_SolarAngle(benchmark::State& state) {
    auto run = std::make_unique<Run>();
    Io io;
    veskal::test::prepare(*run, io, scene(int(state.range(0))));
    run->switches.jprint(9) = 1;  // with the albedo combination, as with the summary file on
    for (auto _ : state) {
        veskal::test::solve_angle(*run, io, 2);
        benchmark::DoNotOptimize(run->out.totint(1, 1));
    }
}
BENCHMARK(BM_SolarAngle)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
