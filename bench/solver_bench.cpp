// Cost of the solver's two hot paths: the kernel matrix of one wavelength
// (202 levels, 9 view directions) and the iteration of one solar zenith angle
// (direct beam, sweeps, evaluation at 9 scan angles and 7 azimuths), and the
// contribution functions of one solar zenith angle.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "driver/contrb_file.h"
#include "solver/contrb.h"
#include "solver/sweep.h"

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

// Contribution functions of one solar zenith angle at 9 scan angles, 7
// azimuths and 202 levels, from first-order source functions, with the line
// of sight straight (ipsudo 0) or corrected per scan angle and azimuth
// (ipsudo 2).
void BM_Contrb(benchmark::State& state) {
    auto run = std::make_unique<Run>();
    Io io;
    veskal::test::prepare(*run, io, scene(6));
    veskal::test::solve_angle(*run, io, 2);
    run->in.ipsudo = int(state.range(0));
    veskal::History z[6];
    for (int j = 1; j <= run->incp1; ++j) {
        const double s0 = run->trbeam(j);
        const double first[6] = {s0, 0.0, 0.0, s0, s0, s0};
        for (int f = 0; f < 6; ++f) z[f](4, j) = first[f];
    }
    veskal::EvalRecords rec = veskal::test::eval_records(*run, io);
    for (auto _ : state) {
        veskal::contrb(z, 2, run->incp1, rec);
        benchmark::DoNotOptimize(run->ccontrb.ccontrb(1, 1, 1));
    }
}
BENCHMARK(BM_Contrb)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// Writing those contribution functions: 63 blocks of 3 heading lines and 202
// rows to the contribution file.
void BM_ContrbBlocks(benchmark::State& state) {
    auto run = std::make_unique<Run>();
    Io io;
    veskal::test::prepare(*run, io, scene(6));
    run->switches.lcontrb = true;
    veskal::test::solve_angle(*run, io, 2);
    run->input.NSCAN = run->contrl.nscan;
    for (int k = 1; k <= run->contrl.nscan; ++k) run->input.SCAN(k) = run->contrl.scan(k);
    run->input.THETA(2) = run->contrl.theta(2);
    const std::string name = (std::filesystem::temp_directory_path() / "veskal-bench-contrb").string();
    io.open(11, name);
    for (auto _ : state) veskal::write_contrb_blocks(io, 11, *run, 2);
    io.close(11);
    std::filesystem::remove(name);
}
BENCHMARK(BM_ContrbBlocks)->Unit(benchmark::kMillisecond);

// One sweep of the solar and of the surface problem on the 202 levels of the
// scene's kernel matrix, on each vector path (argument: doubles per vector)
// this processor runs
void BM_SweepPath(benchmark::State& state) {
    const auto path = veskal::VectorPath(state.range(0));
    if (!veskal::vector_path_supported(path)) {
        state.SkipWithError("not run by this processor");
        return;
    }
    auto run = std::make_unique<Run>();
    Io io;
    veskal::test::prepare(*run, io, scene(6));
    double solar[6][veskal::nlev], surface[2][veskal::nlev], src[2][veskal::nlev];
    for (int i = 0; i < veskal::nlev; ++i) {
        for (auto& f : solar) f[i] = run->trbeam(i + 1);
        for (int f = 0; f < 2; ++f) surface[f][i] = src[f][i] = 0.5 * run->trbeam(i + 1);
    }
    for (auto _ : state) {
        veskal::sweep_solar(path, run->kmat, run->trbeam, run->incp1, solar);
        veskal::sweep_surface(path, run->kmat, src, run->incp1, surface);
        benchmark::DoNotOptimize(solar[0][0]);
        benchmark::DoNotOptimize(surface[0][0]);
    }
    state.SetLabel(veskal::vector_path_name(path));
}
BENCHMARK(BM_SweepPath)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
