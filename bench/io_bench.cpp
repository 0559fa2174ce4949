// Speed of the record layer on the lines a run writes and reads most: a flux
// row per wavelength and solar zenith angle, a free-format message, a
// coefficient record.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "io/io.h"

namespace {

// Each benchmark gets its own scratch path in the system temporary directory, named
// "veskal-bench-" plus `name`, so that it can remove that file when it is done.
std::string scratch(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("veskal-bench-") + name)).string();
}

void FluxRow(benchmark::State& state) {
    veskal::Io io;
    const std::string name = scratch("flux");
    io.open(11, name);
    double wavlen = 3000.0;
    for (auto _ : state) {
        // The eight values match the format's eight numeric items one by one: f8.2, f5.1, 1PE9.2,
        // 1PE11.3E3 and four E10.3 under 1P4. Only wavlen changes from row to row.
        io.write(11, "(f8.2,f5.1,1PE9.2,1PE11.3E3,1P4E10.3)", wavlen, 30.0, 1.0, 0.25, 0.5, 0.001, 12.5, 0.0625);
        wavlen += 0.01;
    }
    io.close(11);
    std::filesystem::remove(name);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FluxRow);

void FreeFormatLine(benchmark::State& state) {
    std::ostringstream out, err;
    veskal::Io io(out, err);
    const std::string name = scratch("print");
    io.open(11, name);
    double x = 0.1;
    for (auto _ : state) {
        // One free-format record that mixes a text item, a double, an int and a small double.
        io.print(11, "user_relayr. cumo3(nuser)=", x, 12, 1.0e-7);
        x += 1e-3;
    }
    io.close(11);
    std::filesystem::remove(name);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FreeFormatLine);

void CoefficientRecordRead(benchmark::State& state) {
    const std::string name = scratch("coe");
    {
        std::ofstream f(name);
        for (int i = 0; i < 20000; ++i)
            f << 3000.0 + 0.05 * i << " 1.234567e-01 -2.5D-4 3.5E-06 0.9876543210 0.0279\n";
    }
    std::ostringstream out, err;
    veskal::Io io(out, err);
    io.open(11, name, veskal::Status::old);
    double w, c0, c1, c2, ray, dep;
    for (auto _ : state) {
        // Each pass reads one record of six values. When the result is anything but ok, such as
        // end of file after record 20000, the stream is rewound so the loop keeps reading.
        if (io.read_h(11, veskal::handles_eof, w, c0, c1, c2, ray, dep) != veskal::ReadResult::ok) io.rewind(11);
        benchmark::DoNotOptimize(dep);
    }
    io.close(11);
    std::filesystem::remove(name);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CoefficientRecordRead);

}  // namespace
