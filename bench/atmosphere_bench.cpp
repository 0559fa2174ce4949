// Speed of the per-wavelength work on the further gases: the coefficients of
// a quadratic coefficient file of 20388 records interpolated to one
// wavelength, from the table kept since the first wavelength and, for
// comparison, with the file parsed again as a run without the kept table
// would.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "atmosphere/getgascoe.h"
#include "parameter.h"

namespace {

namespace fs = std::filesystem;

// A working directory holding gas2.coe, the quadratic form at its full size.
struct GasDir {
    fs::path old = fs::current_path();
    fs::path dir = fs::temp_directory_path() / "veskal-bench-gas";
    GasDir() {
        fs::create_directories(dir);
        fs::current_path(dir);
        std::ofstream f("gas2.coe");
        f << "QUADRATIC COEFFICIENTS\nwavelength c0 c1 c2\n";
        for (int k = 0; k < veskal::ngasrec; ++k)
            f << 2000.0 + 0.1 * k << " 1.234567e-20 -2.5e-23 3.5e-26\n";
    }
    ~GasDir() {
        fs::current_path(old);
        fs::remove_all(dir);
    }
};

void GasCoefficients(benchmark::State& state, bool kept) {
    GasDir dir;
    std::ostringstream out, err;
    veskal::Io io(out, err);
    veskal::Cgas2 cgas2;
    cgas2.ngas = 2;
    cgas2.gascoefn(1) = "gas2.coe";
    auto tab = std::make_unique<veskal::Gastab>();
    veskal::Consts consts;
    double wavlen = 3000.0;
    for (auto _ : state) {
        if (!kept) tab->nrec(1) = 0;
        veskal::getgascoe(io, cgas2, *tab, consts, wavlen, 10);
        wavlen += 0.05;
        if (wavlen > 3900.0) wavlen = 3000.0;
        out.str("");
    }
    benchmark::DoNotOptimize(cgas2.gascoe(1, 1));
    state.SetItemsProcessed(state.iterations());
}
void GasCoefficientsKept(benchmark::State& state) { GasCoefficients(state, true); }
void GasCoefficientsReread(benchmark::State& state) { GasCoefficients(state, false); }
BENCHMARK(GasCoefficientsKept);
BENCHMARK(GasCoefficientsReread)->Unit(benchmark::kMillisecond);

}  // namespace
