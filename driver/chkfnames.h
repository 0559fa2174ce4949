#pragma once
// Refuses a run whose output file would replace one of its inputs or another
// of its outputs.

#include <string_view>

#include "cfilenames.h"
#include "cgas2.h"
#include "io/io.h"
#include "switches.h"

namespace veskal {

// Ends the run (status 1, with a message naming both files) when a file the
// run will write is the same file as one it reads: the keyword file, the
// input deck, the coefficient database, the user profile and the files of
// the further gases; and likewise when two of its outputs are one file, which
// the later would replace. Called once the configuration is complete and
// before the first output file is opened, so nothing has been emptied yet.
void chkfnames(Io& io, const Switches& switches, const Cfilenames& cfilenames, const Cgas2& cgas2);

// Whether two names denote one file: by identity (device and inode) when
// both exist, so links and other spellings count; when neither exists, by
// their normalised absolute paths.
bool same_file(std::string_view a, std::string_view b);

}  // namespace veskal
