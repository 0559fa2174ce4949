#pragma once
// The keyword file "ENV": optional lines "key = value" that set the logical
// switches, the integer settings, the number and kinds of absorbing gases and
// the file names, read before the command line and the input deck.

#include <string_view>

#include "cfilenames.h"
#include "cgas2.h"
#include "in.h"
#include "io/io.h"
#include "switches.h"

namespace veskal {

// Reads "ENV" when it exists (stream 12), applies its consistency rules, types
// the last gas slots for oxygen and the oxygen collision pair, and writes the
// gas kinds to standard output.
void rdenv(Io& io, Switches& switches, Cfilenames& cfilenames, In& in, Cgas2& cgas2);

// Start and end (1-based, inclusive) of the first word of text(1..n): the
// first character that is neither blank nor tab, and the character before the
// next blank or tab (n when none follows). A text of nothing but blanks and
// tabs gives start n + 1 and end n.
struct WordSpan {
    int start;
    int end;
};
WordSpan trimwhite(std::string_view text, int n);

// Logical value of a text: false when it begins with ".FALSE.", ".false.",
// ".F.", ".f.", "F" or "f"; true otherwise, an empty text included.
bool torf(std::string_view text, int n);

// Integer value of the decimal digits of text(1..n), read from the last
// character to the first; every other character (a sign included) is skipped.
// A value beyond the range of int saturates at its largest value.
int char2int(std::string_view text, int n);

}  // namespace veskal
