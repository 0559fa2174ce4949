#pragma once
#include <string>
#include <vector>

#include "driver/run.h"
#include "io/io.h"

namespace veskal {

// The run from start to end: set-up, output files, atmosphere, the wavelength
// and solar-zenith-angle loops, result files. Ends by stop(io, 0) on success;
// every other end is a stop inside a called routine. `args` are the
// command-line arguments after the program name.
[[noreturn]] void davaru(Io& io, Run& run, const std::vector<std::string>& args);

}  // namespace veskal
