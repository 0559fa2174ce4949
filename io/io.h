#pragma once
// The record layer through which every file of a run is read and written:
// numbered streams bound to files, lines laid out by format texts, free-format
// (list-directed) lines, free-format reads, whole-line reads, internal records,
// unformatted framed records, and the end of the run.
//
// Streams: 6 is standard output, 0 standard error, 5 standard input, open from
// the start. Other numbers are bound by open(). A write to a stream on which
// no file is open goes to no file (the debug stream 33 before or without the
// debug file).
//
// Failures that the caller does not handle (a file that cannot be opened, the
// end of a file or a bad value met by a read, a format text that cannot be
// read) write two lines to standard error, the place (source file, line and
// routine of the call, the stream and its file) and the cause, close every
// stream and end the run with status 2 (throw RunStop{2}).

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "ftext.h"

namespace veskal {

// Thrown to end the run. main() closes nothing itself: stop() has closed every
// stream before it throws; main() returns `status` as the exit status.
struct RunStop {
    int status;
};

// Input files are opened `old` (they must exist, and are only read). An
// `unknown` open creates the file or empties an existing one at once, and is
// for output files only.
enum class Status { unknown, old };
enum class Form { formatted, unformatted };

// What a read handles itself instead of ending the run.
// handles_eof_at_start: the end of the file is handled only where it comes
// before the first value of the read (the end of a table of records); an end
// inside a record ends the run (status 2).
// record_on_one_line, given with them, is the form of the record rather than a
// failure handled: its values lie on the line of its first value (blank lines
// before it passed over, the rest of the line ignored). A line that ends
// before the record is complete, or that leaves one of its values null (an
// empty field between commas, a slash, r*), ends the run (status 2), naming
// the line, where a free-format read would take the next line's values or
// leave the item as it was.
enum Handles : unsigned {
    handles_none = 0u,
    handles_eof = 1u,
    handles_err = 2u,
    handles_eof_at_start = 4u,
    record_on_one_line = 8u
};
enum class ReadResult { ok, eof, error };

// A stream number together with the place in the program that names it, for
// the first line of a failure message. Built implicitly from the number:
// io.write(23, ...) records the file and line of that call.
struct UnitAt {
    int unit;
    std::source_location where;
    UnitAt(int u, std::source_location w = std::source_location::current()) : unit(u), where(w) {}  // NOLINT: implicit by design
};

// Longest line a text input may hold, carriage return and line feed not
// counted: far more than any record of the run's inputs (a deck line of
// sixteen values, a database record of six), so a longer line means the file
// is no text of this kind. Reading it ends the run (status 2).
inline constexpr std::size_t max_input_line = 4096;

// An internal record to read from, with the place of the read (as UnitAt).
// `from` is the stream whose current line the record holds, so that a failure
// names that file and line; -1 for a record of the program's own. `expected`,
// when not empty, names what the read takes (the count of a count line), so
// that a failure says what the line should have held.
struct InRecord {
    std::string_view text;
    std::source_location where;
    int from = -1;
    std::string_view expected;
    InRecord(std::string_view t, std::source_location w = std::source_location::current()) : text(t), where(w) {}  // NOLINT
    InRecord(const std::string& t, std::source_location w = std::source_location::current()) : text(t), where(w) {}  // NOLINT
    InRecord(const char* t, std::source_location w = std::source_location::current()) : text(t), where(w) {}  // NOLINT
    template <std::size_t N>
    InRecord(const FText<N>& t, std::source_location w = std::source_location::current()) : text(t.view()), where(w) {}  // NOLINT
    template <std::size_t N>
    InRecord(const FText<N>& t, int from_unit, std::source_location w = std::source_location::current())
        : text(t.view()), where(w), from(from_unit) {}
    template <std::size_t N>
    InRecord(const FText<N>& t, int from_unit, std::string_view what,
             std::source_location w = std::source_location::current())
        : text(t.view()), where(w), from(from_unit), expected(what) {}
};

// One list item of a write: a scalar or a contiguous array of scalars.
struct OutItem {
    enum class Kind : std::uint8_t { integer, real, real4, logical, text };
    Kind kind;
    const void* ptr;       // first element (for text: first character)
    std::size_t count;     // number of elements (for text: 1)
    std::size_t textlen;   // length of a text item
};

// One list item of a read: a scalar or a contiguous array of scalars.
struct InItem {
    enum class Kind : std::uint8_t { integer, real, real4, text };
    Kind kind;
    void* ptr;
    std::size_t count;
    std::size_t textlen;
};

namespace detail {
inline OutItem out_item(const int& v) { return {OutItem::Kind::integer, &v, 1, 0}; }
inline OutItem out_item(const double& v) { return {OutItem::Kind::real, &v, 1, 0}; }
inline OutItem out_item(const float& v) { return {OutItem::Kind::real4, &v, 1, 0}; }
inline OutItem out_item(const bool& v) { return {OutItem::Kind::logical, &v, 1, 0}; }
inline OutItem out_item(std::string_view s) { return {OutItem::Kind::text, s.data(), 1, s.size()}; }
inline OutItem out_item(const char* s) { return out_item(std::string_view(s)); }
inline OutItem out_item(const std::string& s) { return out_item(std::string_view(s)); }
template <std::size_t N>
OutItem out_item(const FText<N>& t) { return out_item(t.view()); }
// Any other number (char, long, size_t, an enumeration) would be converted to a
// temporary that is gone before the write reads it: refused at compile time.
template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T>)
OutItem out_item(const T&) = delete;
inline OutItem out_item(std::span<const int> a) { return {OutItem::Kind::integer, a.data(), a.size(), 0}; }
inline OutItem out_item(std::span<const double> a) { return {OutItem::Kind::real, a.data(), a.size(), 0}; }
inline OutItem out_item(std::span<const float> a) { return {OutItem::Kind::real4, a.data(), a.size(), 0}; }
inline OutItem out_item(std::span<int> a) { return out_item(std::span<const int>(a)); }
inline OutItem out_item(std::span<double> a) { return out_item(std::span<const double>(a)); }
inline OutItem out_item(std::span<float> a) { return out_item(std::span<const float>(a)); }

inline InItem in_item(int& v) { return {InItem::Kind::integer, &v, 1, 0}; }
inline InItem in_item(double& v) { return {InItem::Kind::real, &v, 1, 0}; }
inline InItem in_item(float& v) { return {InItem::Kind::real4, &v, 1, 0}; }
template <std::size_t N>
InItem in_item(FText<N>& t) { return {InItem::Kind::text, t.c.data(), 1, N}; }
inline InItem in_item(std::span<int> a) { return {InItem::Kind::integer, a.data(), a.size(), 0}; }
inline InItem in_item(std::span<double> a) { return {InItem::Kind::real, a.data(), a.size(), 0}; }
inline InItem in_item(std::span<float> a) { return {InItem::Kind::real4, a.data(), a.size(), 0}; }
}  // namespace detail

class Io;
[[noreturn]] void stop(Io& io, int status);
[[noreturn]] void stop(Io& io, std::string_view text, int status);

class Io {
public:
    // Streams 6 and 0 on the process's standard output and standard error,
    // stream 5 on its standard input.
    Io();
    // Streams 6 and 0 on the given streams (tests capture them); stream 5
    // holds no line.
    Io(std::ostream& out, std::ostream& err);
    ~Io();
    Io(const Io&) = delete;
    Io& operator=(const Io&) = delete;

    // --- streams ---------------------------------------------------------
    // Opens the file `name` (trailing blanks are not part of it) on `unit`,
    // after closing the file open on `unit`, if any. A failed open ends the
    // run (status 2): the file of an "old" open is missing or is not a
    // regular file, the file is already open on another stream (the same file
    // under any spelling of its name), the name is blank or longer than the
    // 200 characters of a file name, the stream number is negative or one of
    // the standard streams 0, 5, 6. An "unknown" open empties an existing
    // file at once.
    void open(UnitAt unit, std::string_view name, Status status = Status::unknown,
              Form form = Form::formatted);
    // As open(), but returns false instead of ending the run.
    bool try_open(UnitAt unit, std::string_view name, Status status = Status::unknown,
                  Form form = Form::formatted);
    // Writes out and releases the stream; nothing when not open. Streams
    // 0, 5 and 6 are only flushed. A file that cannot be written out ends the
    // run (status 2).
    void close(UnitAt unit);
    void rewind(UnitAt unit);          // the next read starts at the first line
    bool is_open(int unit) const;      // 0, 5 and 6 are always open
    long line(int unit) const;         // lines read so far from the file on `unit`; 0 when none
    // The line on which the last free-format read from `unit` met its first
    // value: with line(), the lines a record read over; 0 when none.
    long first_line(int unit) const;
    static bool exists(std::string_view name);  // trailing blanks ignored
    void close_all();                 // every file stream closed, 6 and 0 flushed

    // --- formatted write (format text) ------------------------------------
    // The format text is read once and kept: a text written again (a report
    // line in the wavelength loop) is not parsed again.
    template <class... A>
    void write(UnitAt unit, std::string_view fmt, const A&... items) {
        const OutItem list[] = {detail::out_item(items)..., OutItem{OutItem::Kind::integer, nullptr, 0, 0}};
        write_items(unit, fmt, std::span<const OutItem>(list, sizeof...(A)));
    }
    void write_items(UnitAt unit, std::string_view fmt, std::span<const OutItem> items);

    // --- free-format write --------------------------------------------------
    // One line. With no element at all (no items, or only empty arrays) the
    // line is empty; otherwise it begins with a blank.
    template <class... A>
    void print(UnitAt unit, const A&... items) {
        const OutItem list[] = {detail::out_item(items)..., OutItem{OutItem::Kind::integer, nullptr, 0, 0}};
        print_items(unit, std::span<const OutItem>(list, sizeof...(A)));
    }
    void print_items(UnitAt unit, std::span<const OutItem> items);

    // --- free-format read ----------------------------------------------------
    // End of file or a bad value ends the run (status 2).
    template <class... A>
    void read(UnitAt unit, A&&... items) {
        InItem list[] = {detail::in_item(items)..., InItem{InItem::Kind::integer, nullptr, 0, 0}};
        read_items(unit, handles_none, std::span<InItem>(list, sizeof...(A)));
    }
    // Returns eof or error where `handles` says the caller handles it. A read
    // that handles errors but not the end of the file ends the run with
    // status 3 at the end of the file. Items read before the failure keep
    // their new values; the failing item and the ones after it are unchanged.
    template <class... A>
    ReadResult read_h(UnitAt unit, unsigned handles, A&&... items) {
        InItem list[] = {detail::in_item(items)..., InItem{InItem::Kind::integer, nullptr, 0, 0}};
        return read_items(unit, handles, std::span<InItem>(list, sizeof...(A)));
    }
    ReadResult read_items(UnitAt unit, unsigned handles, std::span<InItem> items);

    // Free-format read from an internal record (one line of text), with the
    // failure handling of a stream read: read_internal ends the run at the
    // end of the record or at a bad value (status 2).
    template <class... A>
    void read_internal(InRecord record, A&&... items) {
        InItem list[] = {detail::in_item(items)..., InItem{InItem::Kind::integer, nullptr, 0, 0}};
        read_internal_items(record, handles_none, std::span<InItem>(list, sizeof...(A)));
    }
    template <class... A>
    ReadResult read_internal_h(InRecord record, unsigned handles, A&&... items) {
        InItem list[] = {detail::in_item(items)..., InItem{InItem::Kind::integer, nullptr, 0, 0}};
        return read_internal_items(record, handles, std::span<InItem>(list, sizeof...(A)));
    }
    ReadResult read_internal_items(InRecord record, unsigned handles, std::span<InItem> items);

    // --- whole-line read: format "(a)" ----------------------------------------
    // The next line, cut or blank padded to `length` characters.
    ReadResult read_line(UnitAt unit, std::string& line, std::size_t length,
                         unsigned handles = handles_none);
    template <std::size_t N>
    ReadResult read_line(UnitAt unit, FText<N>& text, unsigned handles = handles_none) {
        std::string s;
        ReadResult r = read_line(unit, s, N, handles);
        if (r == ReadResult::ok) text.set(s);
        return r;
    }

    // --- unformatted write: one framed record ------------------------------------
    // Length marker, data, length marker; 4-byte integers and 8-byte reals,
    // little-endian. A record of no data still writes its two markers.
    template <class... A>
    void uwrite(UnitAt unit, const A&... items) {
        const OutItem list[] = {detail::out_item(items)..., OutItem{OutItem::Kind::integer, nullptr, 0, 0}};
        uwrite_items(unit, std::span<const OutItem>(list, sizeof...(A)));
    }
    void uwrite_items(UnitAt unit, std::span<const OutItem> items);

    // The state behind the streams, known only to the record layer's sources.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    friend void stop(Io& io, int status);
    friend void stop(Io& io, std::string_view text, int status);
};

// --- internal records ----------------------------------------------------------
// Formatted write to an internal record of `length` characters: the one line
// the format makes, blank padded to `length`. A format text that cannot be
// read, an item that does not suit its edit descriptor, a text longer than the
// record or a second line end the run (message on standard error, RunStop{2}):
// a file name cut short would silently name another file.
std::string format_items(std::string_view fmt, std::span<const OutItem> items, std::size_t length);
template <class... A>
std::string format_record(std::size_t length, std::string_view fmt, const A&... items) {
    const OutItem list[] = {detail::out_item(items)..., OutItem{OutItem::Kind::integer, nullptr, 0, 0}};
    return format_items(fmt, std::span<const OutItem>(list, sizeof...(A)), length);
}
// Free-format read from the one line an internal record holds. Returns eof
// when the record ends before the items are complete and error at a bad value;
// the caller decides (Io::read_internal ends the run instead).
ReadResult read_internal_items(std::string_view record, std::span<InItem> items);
template <class... A>
ReadResult read_internal(std::string_view record, A&&... items) {
    InItem list[] = {detail::in_item(items)..., InItem{InItem::Kind::integer, nullptr, 0, 0}};
    return read_internal_items(record, std::span<InItem>(list, sizeof...(A)));
}

// --- end of the run ------------------------------------------------------------
// Closes every stream and ends the run with `status` (throws RunStop). The
// normal end of a run is stop(io, 0); every stop after an error message uses 1.
// A normal end whose files cannot be written out ends with status 2 instead.
[[noreturn]] void stop(Io& io, int status);
// Writes "STOP " and the text to standard error first.
[[noreturn]] void stop(Io& io, std::string_view text, int status);

}  // namespace veskal
