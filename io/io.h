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

#include <cstdint>
#include <iosfwd>
#include <memory>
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

enum class Status { unknown, old };
enum class Form { formatted, unformatted };

// What a read handles itself instead of ending the run.
enum Handles : unsigned { handles_none = 0u, handles_eof = 1u, handles_err = 2u };
enum class ReadResult { ok, eof, error };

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

class Io {
public:
    // Streams 6 and 0 on the process's standard output and standard error.
    Io();
    // Streams 6 and 0 on the given streams (tests capture them).
    Io(std::ostream& out, std::ostream& err);
    ~Io();
    Io(const Io&) = delete;
    Io& operator=(const Io&) = delete;

    // --- streams ---------------------------------------------------------
    // Opens the file `name` (trailing blanks are not part of it) on `unit`.
    // A failed open ends the run (status 2): the file of an "old" open is
    // missing, the file is already open on another stream, the name is blank
    // or longer than the 200 characters of a file name. An "unknown" open
    // empties an existing file.
    void open(int unit, std::string_view name, Status status = Status::unknown,
              Form form = Form::formatted);
    // As open(), but returns false instead of ending the run.
    bool try_open(int unit, std::string_view name, Status status = Status::unknown,
                  Form form = Form::formatted);
    void close(int unit);             // flush and release; nothing when not open
    void rewind(int unit);
    bool is_open(int unit) const;
    static bool exists(std::string_view name);  // trailing blanks ignored
    void close_all();                 // every file stream closed, 6 and 0 flushed

    // --- formatted write (format text) ------------------------------------
    template <class... A>
    void write(int unit, std::string_view fmt, const A&... items) {
        const OutItem list[] = {detail::out_item(items)..., OutItem{OutItem::Kind::integer, nullptr, 0, 0}};
        write_items(unit, fmt, std::span<const OutItem>(list, sizeof...(A)));
    }
    void write_items(int unit, std::string_view fmt, std::span<const OutItem> items);

    // --- free-format write --------------------------------------------------
    template <class... A>
    void print(int unit, const A&... items) {
        const OutItem list[] = {detail::out_item(items)..., OutItem{OutItem::Kind::integer, nullptr, 0, 0}};
        print_items(unit, std::span<const OutItem>(list, sizeof...(A)));
    }
    void print_items(int unit, std::span<const OutItem> items);

    // --- free-format read ----------------------------------------------------
    // End of file or a bad value ends the run (status 2).
    template <class... A>
    void read(int unit, A&&... items) {
        InItem list[] = {detail::in_item(items)..., InItem{InItem::Kind::integer, nullptr, 0, 0}};
        read_items(unit, handles_none, std::span<InItem>(list, sizeof...(A)));
    }
    // Returns eof or error where `handles` says the caller handles it. A read
    // that handles errors but not the end of the file ends the run with
    // status 3 at the end of the file.
    template <class... A>
    ReadResult read_h(int unit, unsigned handles, A&&... items) {
        InItem list[] = {detail::in_item(items)..., InItem{InItem::Kind::integer, nullptr, 0, 0}};
        return read_items(unit, handles, std::span<InItem>(list, sizeof...(A)));
    }
    ReadResult read_items(int unit, unsigned handles, std::span<InItem> items);

    // --- whole-line read: format "(a)" ----------------------------------------
    // The next line, cut or blank padded to `length` characters.
    ReadResult read_line(int unit, std::string& line, std::size_t length,
                         unsigned handles = handles_none);
    template <std::size_t N>
    ReadResult read_line(int unit, FText<N>& text, unsigned handles = handles_none) {
        std::string s;
        ReadResult r = read_line(unit, s, N, handles);
        if (r == ReadResult::ok) text.set(s);
        return r;
    }

    // --- unformatted write: one framed record ------------------------------------
    template <class... A>
    void uwrite(int unit, const A&... items) {
        const OutItem list[] = {detail::out_item(items)..., OutItem{OutItem::Kind::integer, nullptr, 0, 0}};
        uwrite_items(unit, std::span<const OutItem>(list, sizeof...(A)));
    }
    void uwrite_items(int unit, std::span<const OutItem> items);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// --- internal records ----------------------------------------------------------
// Formatted write to an internal record of `length` characters: the text the
// format makes, cut or blank padded to `length`.
std::string format_items(std::string_view fmt, std::span<const OutItem> items, std::size_t length);
template <class... A>
std::string format_record(std::size_t length, std::string_view fmt, const A&... items) {
    const OutItem list[] = {detail::out_item(items)..., OutItem{OutItem::Kind::integer, nullptr, 0, 0}};
    return format_items(fmt, std::span<const OutItem>(list, sizeof...(A)), length);
}
// Free-format read from the one line an internal record holds.
ReadResult read_internal_items(std::string_view record, std::span<InItem> items);
template <class... A>
ReadResult read_internal(std::string_view record, A&&... items) {
    InItem list[] = {detail::in_item(items)..., InItem{InItem::Kind::integer, nullptr, 0, 0}};
    return read_internal_items(record, std::span<InItem>(list, sizeof...(A)));
}

// --- end of the run ------------------------------------------------------------
// Closes every stream and ends the run with `status` (throws RunStop). The
// normal end of a run is stop(io, 0); every stop after an error message uses 1.
[[noreturn]] void stop(Io& io, int status);
// Writes "STOP " and the text to standard error first.
[[noreturn]] void stop(Io& io, std::string_view text, int status);

}  // namespace veskal
