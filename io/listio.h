#pragma once
// Free-format (list-directed) lines: the writer of messages and echoes and the
// reader of numbers from text files and internal records.

#include <span>
#include <string>
#include <string_view>

#include "io/io.h"

namespace veskal::listio {

// Appends one free-format line of `items`, ending in a line feed, to `out`.
void write_line(std::span<const OutItem> items, std::string& out);

// The lines a read takes, one after the other.
class LineSource {
public:
    // The next line without its line feed; false at the end of the file.
    virtual bool next(std::string_view& line) = 0;
    // The number of the line last given by next() in its file; 0 where the
    // lines have no numbers (an internal record).
    virtual long number() const { return 0; }

protected:
    ~LineSource() = default;
};

// One free-format read: starts at the next line of `src`, takes one value per
// element of `items`, and leaves the rest of its last line unread. Returns eof
// when the file ends before the items are complete, error with the reason in
// `why` at a value that cannot be read. A value is stored only once it has
// been read whole. `started`, when given, tells whether the read met a value
// (or a null, slash or repeat) before it ended; `first_line`, when given,
// receives the number of the line on which it met the first (0 when none).
// With `one_line` the values must lie on that first line: blank lines before
// it are passed over, but its end before the items are complete returns eof
// with `started` set and says in `why` how many values the line held; so does
// a null value (an empty field, a slash, r*), which says which value it left
// out.
ReadResult read(LineSource& src, std::span<InItem> items, std::string& why, bool* started = nullptr,
                long* first_line = nullptr, bool one_line = false);

}  // namespace veskal::listio
