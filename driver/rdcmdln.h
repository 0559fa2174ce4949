#pragma once
// The command line: options that name the input and output files of a run,
// switch the iteration file and the user profile on, or print the usage text.

#include <span>
#include <string>

#include "cfilenames.h"
#include "io/io.h"
#include "switches.h"

namespace veskal {

// Examines the arguments (program name excluded) in order. An argument that
// contains "-" is an option, selected by the character after its first "-";
// an option that takes a name consumes the next argument whatever it holds.
// `debug_named` is set when -d named a debug file (readin then warns when the
// deck switches no debug table on). -h writes the usage text and ends the run.
void rdcmdln(Io& io, Switches& switches, Cfilenames& cfilenames, bool& debug_named,
             std::span<const std::string> args);

// The debugging-file warning: a debug file was named on the command line but
// the deck switches none of the debug tables on, so none will be written.
void debug_file_warning(Io& io, const Cfilenames& cfilenames);

}  // namespace veskal
