#pragma once
#include "io/io.h"

namespace veskal {

// The stream pool: the files without a fixed stream number (iteration, flux
// and contribution files, the coefficient database, the gas files) take the
// lowest free number of 10..100. The pool keeps no list: a number is taken
// exactly while a file is open on it, so two requests without an open in
// between give the same number.
//
// Sets n to the first number of 10..100 on which no file is open and which is
// not one of the fixed numbers 12, 22, 23, 25, 33, 40; when there is none,
// writes the exhaustion line to standard error and sets n to -1.
void get_lun(Io& io, int& n);

// Closes the file open on stream n (nothing when none is).
void free_lun(Io& io, int n);

}  // namespace veskal
