#pragma once
#include <string_view>

#include "io/io.h"

namespace veskal {

// The check of a value bound for a side file (a table or a column file the
// run writes besides its results): a value that is not a number (NaN or
// infinite) ends the run (status 1) before the file is written, with one line
// on standard output that names it,
//   "<routine>. The <what> is <value> and is not written to <file>: the run stops."
// `what` says which value it is and where: "altitude at grid level 3 of gas 2".
void require_finite(Io& io, std::string_view routine, std::string_view what, double value, std::string_view file);

}  // namespace veskal
