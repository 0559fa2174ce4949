#pragma once
// The state behind Io: the table of streams, the kept format texts, and the
// failure path. Shared by the source files of the record layer only.

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <source_location>
#include <string>
#include <string_view>
#include <unordered_map>

#include "io/format.h"
#include "io/io.h"

namespace veskal {

struct Io::Impl {
    struct Stream {
        std::FILE* f = nullptr;       // a file, or standard input
        std::ostream* os = nullptr;   // standard output or standard error
        bool standard = false;        // 0, 5 or 6: never closed
        bool reading = false;
        bool writing = false;
        Form form = Form::formatted;
        std::string name;             // as opened, trailing blanks removed
        dev_t dev = 0;                // identity of the file
        ino_t ino = 0;
        long line = 0;                // lines read so far
        long first_line = 0;          // line of the first value of the last free-format read; 0 when none
        char* buf = nullptr;          // line buffer of the reads, max_input_line + 1 characters
        std::size_t cap = 0;
    };

    // Format texts, kept by their text once read.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // Stands for "no stream" in a failure message (an internal record).
    static constexpr int no_unit = -2147483647 - 1;

    std::map<int, Stream> streams;
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    std::unordered_map<std::string, fmt::Format, TextHash, std::equal_to<>> formats;
    std::string text;   // the lines of the current write, reused
    std::string why;    // the reason of the current failure, reused

    Stream* find(int unit) {
        auto it = streams.find(unit);
        return it == streams.end() ? nullptr : &it->second;
    }
    const fmt::Format& format(const UnitAt& at, std::string_view fmt);

    // The stream for a formatted or unformatted write: null when no file is
    // open on it (the write goes to no file); a stream that cannot take the
    // write ends the run.
    Stream* for_write(const UnitAt& at, Form form);
    Stream* for_read(const UnitAt& at);
    void emit(Stream& s, const UnitAt& at, const char* p, std::size_t n);
    // Ends the run when the line source met a read error or a line beyond max_input_line.
    void check_source(const UnitAt& at, const Stream& s, bool failed, bool too_long);
    ReadResult settle(const UnitAt& at, unsigned handles, ReadResult r, std::string_view cause);

    bool open(int unit, std::string_view name, Status status, Form form, std::string& why);
    bool close(int unit, std::string& why);
    // Closes every file and flushes 6 and 0; false with the first failure in `why`.
    bool close_all(std::string& why);

    // The two lines of a failure on standard error, then every stream
    // closed and the run ended with `status`.
    [[noreturn]] void fail(const std::source_location& where, int unit, std::string_view cause, int status = 2);
    [[noreturn]] void fail(const UnitAt& at, std::string_view cause, int status = 2) {
        fail(at.where, at.unit, cause, status);
    }
    void message(std::string_view line1, std::string_view line2);
};

// The place line of a failure: source file, line and routine of the call.
std::string place_of(const std::source_location& where);

}  // namespace veskal
