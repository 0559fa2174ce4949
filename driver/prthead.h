#pragma once
// The run header (to standard output and the listing file) and the input
// summary (to the listing file).

#include <string_view>

#include "cfilenames.h"
#include "cgas2.h"
#include "contrl.h"
#include "in.h"
#include "inchr.h"
#include "input.h"
#include "io/io.h"
#include "switches.h"

namespace veskal {

// Revision text of the banner and the run header, 30 characters.
inline constexpr std::string_view rcsrev = "$Revision: 2.24 $             ";

// Writes the run header to standard output and then, identically, to the
// listing file (stream 23): what the run corrects and computes, its switches,
// settings and file names. Forms the file names of the further gases in cgas2
// (gasN.prf and gasN.coe), the only place where they are made.
void prthead(Io& io, const Switches& switches, const In& in, const Cfilenames& cfilenames, Cgas2& cgas2);

// Writes the input summary of the deck to the listing file (stream 23).
void input_summary(Io& io, const Input& input, const Inchr& inchr, const Contrl& contrl, const Switches& switches);

}  // namespace veskal
