// Numbered streams bound to files; formatted, free-format and whole-line
// transfers on them; the failure path of the record layer.

#include "io/io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

#include "io/io_impl.h"
#include "io/listio.h"

namespace veskal {

namespace {

// Longest file name a run can hold (the 200 characters of a name record).
constexpr std::size_t max_name = 200;

std::string_view trim_right(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The lines of a stream, one per call; counts them for failure messages. A
// carriage return before the line feed belongs to the line end (files written
// on Windows). A line longer than max_input_line is refused as soon as it is
// seen, so a file that is no text (/dev/zero given as the deck) cannot fill
// memory.
class StreamLines final : public listio::LineSource {
public:
    explicit StreamLines(Io::Impl::Stream& s) : s_(s) {}
    // Reads one line into the stream's own buffer and returns a view of it. The view is valid only
    // until the next call on that stream. It returns false in three cases: at the end of the file
    // with no characters read, on a read error (which sets failed), and on an overlong line (which
    // sets too_long). A last line with no line feed is still returned, and an empty line yields an
    // empty view.
    bool next(std::string_view& line) override {
        if (!s_.f) return false;
        // The buffer is made on the first read and kept in the Stream for later reads; close and
        // the destructor free it. max_input_line + 1 bytes leave room for a carriage return after
        // a line of full length.
        if (!s_.buf) {
            s_.cap = max_input_line + 1;
            s_.buf = static_cast<char*>(std::malloc(s_.cap));
            if (!s_.buf) throw std::bad_alloc();
        }
        std::size_t n = 0;
        bool any = false;
        int c;
        while ((c = getc_unlocked(s_.f)) != EOF) {
            any = true;
            if (c == '\n') break;
            // One character beyond the bound is kept for a carriage return
            if (n == max_input_line + 1 || (n == max_input_line && c != '\r')) {
                // The refused line is counted, so the failure message names it rather than the
                // line before it.
                ++s_.line;
                too_long_ = true;
                return false;
            }
            s_.buf[n++] = char(c);
        }
        if (std::ferror(s_.f)) {
            failed_ = true;
            return false;
        }
        // any is still false only when the end of the file came before any character, which is a
        // true end of file rather than an empty line.
        if (!any) return false;
        // Only one trailing carriage return is dropped. This includes a lone '\r' ending a last
        // line that has no line feed.
        if (n > 0 && s_.buf[n - 1] == '\r') --n;
        ++s_.line;
        line = std::string_view(s_.buf, n);
        return true;
    }
    // The count lives in the Stream, not here, so it carries across the StreamLines made for each
    // read and is what fail reports.
    long number() const override { return s_.line; }
    bool failed() const { return failed_; }
    bool too_long() const { return too_long_; }

private:
    Io::Impl::Stream& s_;
    bool failed_ = false;
    bool too_long_ = false;
};

// The one line of an internal record.
class RecordLine final : public listio::LineSource {
public:
    explicit RecordLine(std::string_view r) : r_(r) {}
    // Hands out the record once. A read that wants more values then gets false on its next call
    // and meets the end of the record.
    bool next(std::string_view& line) override {
        if (done_) return false;
        done_ = true;
        line = r_;
        return true;
    }

private:
    std::string_view r_;
    bool done_ = false;
};

}  // namespace

// --- failures ----------------------------------------------------------------------

std::string place_of(const std::source_location& where) {
    // The source file from its subsystem folder on, the routine without its
    // namespace and signature.
    std::string_view file = where.file_name();
    // Keeps the last folder and the file name: "src/io/io.cpp" becomes "io/io.cpp", and "io.cpp"
    // stays whole. The cut > 0 test keeps cut - 1 from wrapping when the only slash leads the
    // name.
    std::size_t cut = file.rfind('/');
    if (cut != std::string_view::npos && cut > 0) {
        std::size_t up = file.rfind('/', cut - 1);
        file.remove_prefix(up == std::string_view::npos ? 0 : up + 1);
    }
    std::string_view fn = where.function_name();
    // "void veskal::Io::open(...)" becomes "veskal::Io::open" after the last blank, then
    // "Io::open". A name without '(' is used as it stands.
    if (auto paren = fn.find('('); paren != std::string_view::npos) {
        std::string_view head = fn.substr(0, paren);
        if (auto blank = head.rfind(' '); blank != std::string_view::npos) head.remove_prefix(blank + 1);
        if (head.starts_with("veskal::")) head.remove_prefix(8);
        if (!head.empty()) fn = head;
    }
    // Gives, for example, "At io/io.cpp:370 (Io::open)".
    std::string s = "At ";
    s.append(file);
    s += ':';
    s += std::to_string(where.line());
    s += " (";
    s.append(fn);
    s += ')';
    return s;
}

// Writes both lines to standard error in one write, then flushes it so the message is out before
// the run stops.
void Io::Impl::message(std::string_view line1, std::string_view line2) {
    // Standard output first, so that the message follows what came before it.
    out->flush();
    std::string m(line1);
    m += '\n';
    m.append(line2);
    m += '\n';
    err->write(m.data(), std::streamsize(m.size()));
    err->flush();
}

// Never returns. It names the place, then the stream number unless it is no_unit. For a known file
// stream it also adds the file name and, once a line has been read, that line. It closes every
// stream, ignoring further errors so they cannot hide this one, and throws RunStop with status.
void Io::Impl::fail(const std::source_location& where, int unit, std::string_view cause, int status) {
    std::string place = place_of(where);
    if (unit != no_unit) {
        place += ", stream ";
        place += std::to_string(unit);
        if (const Stream* s = find(unit); s && !s->standard) {
            place += ", file ";
            place += s->name;
            if (s->line > 0) {
                place += ", line ";
                place += std::to_string(s->line);
            }
        }
    }
    std::string c = "Input/output error: ";
    c.append(cause);
    message(place, c);
    std::string ignored;
    close_all(ignored);
    throw RunStop{status};
}

// ok always passes through. End of file is returned only when the read handles it. A read that
// handles only errors stops with status 3 at an end of file. Other errors are returned only when
// the read handles them. fail never returns, so no path falls off the end.
ReadResult Io::Impl::settle(const UnitAt& at, unsigned handles, ReadResult r, std::string_view cause) {
    if (r == ReadResult::ok) return r;
    if (r == ReadResult::eof) {
        if (handles & handles_eof) return r;
        if (handles & handles_err)
            fail(at, "end of file reached by a read that handles read errors but not the end of the file", 3);
        fail(at, std::string("end of file reached before the read was complete"));
    }
    if (handles & handles_err) return r;
    fail(at, cause);
}

// --- streams ----------------------------------------------------------------------

Io::Io() : impl_(std::make_unique<Impl>()) {
    // Stream numbers 6, 0 and 5 are bound to standard output, standard error and standard input.
    // Marking them standard makes open refuse them and close only flush them.
    impl_->out = &std::cout;
    impl_->err = &std::cerr;
    Impl::Stream out, err, in;
    out.os = &std::cout;
    err.os = &std::cerr;
    out.standard = err.standard = in.standard = true;
    out.writing = err.writing = true;
    in.f = stdin;
    in.reading = true;
    impl_->streams[6] = out;
    impl_->streams[0] = err;
    impl_->streams[5] = in;
}

// With other output streams, stream 5 has no FILE, so StreamLines::next returns false at once and
// every read on it meets end of file.
Io::Io(std::ostream& out, std::ostream& err) : Io() {
    impl_->out = &out;
    impl_->err = &err;
    impl_->streams[6].os = &out;
    impl_->streams[0].os = &err;
    impl_->streams[5].f = nullptr;
}

Io::~Io() {
    std::string ignored;
    impl_->close_all(ignored);
    // close_all erases every file stream and frees its buffer. What remains are the standard
    // streams, whose buffers are freed here.
    for (auto& [u, s] : impl_->streams) std::free(s.buf);
}

// The checks run in this order: stream number, standard stream, then the name trimmed of trailing
// blanks, which must not be blank, too long or hold a null character. Then any file on the stream
// is closed and the file is checked against files already open.
bool Io::Impl::open(int unit, std::string_view name, Status status, Form form, std::string& why) {
    if (unit < 0) {
        why = "stream number " + std::to_string(unit) + " is not valid";
        return false;
    }
    if (const Stream* s = find(unit); s && s->standard) {
        why = "stream " + std::to_string(unit) + " is a standard stream and takes no file";
        return false;
    }
    name = trim_right(name);
    if (name.empty()) {
        why = "the file name is blank";
        return false;
    }
    if (name.size() > max_name) {
        why = "the file name is longer than " + std::to_string(max_name) + " characters: " + std::string(name);
        return false;
    }
    if (name.find('\0') != std::string_view::npos) {
        why = "the file name holds a null character";
        return false;
    }
    // Closing first erases this stream's entry, so reopening the same file on the same stream
    // passes the check for a file already open elsewhere.
    if (!close(unit, why)) return false;
    const std::string path(name);

    // The same file under another spelling (./x and x) is the same device and inode.
    struct stat st {};
    const bool present = ::stat(path.c_str(), &st) == 0;
    if (status == Status::old && !present) {
        // errno here is the one left by the failed stat.
        why = "cannot open the file " + path + " (status old): " + std::strerror(errno);
        return false;
    }
    if (present) {
        for (const auto& [u, s] : streams) {
            // dev and ino were taken from the opened handle at its own open, so two names for one
            // file are caught here.
            if (!s.standard && s.dev == st.st_dev && s.ino == st.st_ino) {
                why = "the file " + path + " is already open on stream " + std::to_string(u) +
                      " (as " + s.name + ")";
                return false;
            }
        }
        if (S_ISDIR(st.st_mode)) {
            why = "cannot open " + path + ": it is a directory";
            return false;
        }
    }
    // An input file is only read; an output file is created or emptied now.
    std::FILE* f = std::fopen(path.c_str(), status == Status::old ? "rb" : "wb");
    if (!f) {
        why = "cannot open the file " + path + (status == Status::old ? " (status old): " : ": ") +
              std::strerror(errno);
        return false;
    }
    struct stat fst {};
    ::fstat(::fileno(f), &fst);
    // Full buffering with 64 KiB; output reaches the file at a flush or close.
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);

    Stream s;
    s.f = f;
    s.reading = status == Status::old;
    s.writing = !s.reading;
    s.form = form;
    s.name = path;
    s.dev = fst.st_dev;
    s.ino = fst.st_ino;
    streams[unit] = s;
    return true;
}

// A stream with nothing open closes without fault. A standard stream is only flushed and kept. A
// file stream is flushed if written, closed, its buffer freed and its entry erased even when that
// fails. why holds the first failure.
bool Io::Impl::close(int unit, std::string& why) {
    auto it = streams.find(unit);
    if (it == streams.end()) return true;
    Stream& s = it->second;
    if (s.standard) {
        if (s.os && !s.os->flush()) {
            why = s.os == err ? "cannot write out standard error" : "cannot write out standard output";
            return false;
        }
        return true;
    }
    bool ok = true;
    if (s.writing && std::fflush(s.f) != 0) {
        why = "cannot write out the file " + s.name + ": " + std::strerror(errno);
        ok = false;
    }
    // fclose is attempted even after a failed flush so that the handle is released. The flush
    // reason is the one kept.
    if (std::fclose(s.f) != 0 && ok) {
        why = "cannot close the file " + s.name + ": " + std::strerror(errno);
        ok = false;
    }
    std::free(s.buf);
    streams.erase(it);
    return ok;
}

bool Io::Impl::close_all(std::string& why) {
    bool ok = true;
    for (auto it = streams.begin(); it != streams.end();) {
        const int unit = it->first;
        // The iterator moves on before close, because close erases the entry it points at.
        ++it;
        std::string w;
        if (!close(unit, w) && ok) {
            why = w;
            ok = false;
        }
    }
    // Standard output is flushed last for the streams that wrote to it. A failed flush of standard
    // error is not reported, as there is nowhere left to report it.
    if (!out->flush() && ok) {
        why = "cannot write out standard output";
        ok = false;
    }
    err->flush();
    return ok;
}

void Io::open(UnitAt unit, std::string_view name, Status status, Form form) {
    std::string why;
    // open stops the run on failure, while try_open below only returns false and writes no
    // message.
    if (!impl_->open(unit.unit, name, status, form, why)) impl_->fail(unit, why);
}

bool Io::try_open(UnitAt unit, std::string_view name, Status status, Form form) {
    std::string why;
    return impl_->open(unit.unit, name, status, form, why);
}

void Io::close(UnitAt unit) {
    std::string why;
    // The entry is already erased, so the stream is named in the cause and no_unit keeps fail from
    // looking it up.
    if (!impl_->close(unit.unit, why)) impl_->fail(unit.where, Impl::no_unit, "stream " + std::to_string(unit.unit) + ": " + why);
}

void Io::rewind(UnitAt unit) {
    // Nothing happens for a stream not open or a standard stream. Pending writes are flushed
    // before the file position goes back to the start, and the line counts restart.
    Impl::Stream* s = impl_->find(unit.unit);
    if (!s || s->standard) return;
    if (s->writing) std::fflush(s->f);
    std::rewind(s->f);
    s->line = 0;
    s->first_line = 0;
}

bool Io::is_open(int unit) const { return impl_->find(unit) != nullptr; }

long Io::line(int unit) const {
    const Impl::Stream* s = impl_->find(unit);
    return s ? s->line : 0;
}

long Io::first_line(int unit) const {
    const Impl::Stream* s = impl_->find(unit);
    return s ? s->first_line : 0;
}

bool Io::exists(std::string_view name) {
    name = trim_right(name);
    // Trimmed and refused as open does, so that a name exists reports on is one open could take.
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    struct stat st {};
    return ::stat(std::string(name).c_str(), &st) == 0;
}

void Io::close_all() {
    std::string why;
    // No source place is known here, so the message names the closing itself and the run stops
    // with status 2.
    if (!impl_->close_all(why)) {
        impl_->message("At the closing of every stream", "Input/output error: " + why);
        throw RunStop{2};
    }
}

// --- writes ----------------------------------------------------------------------

const fmt::Format& Io::Impl::format(const UnitAt& at, std::string_view text) {
    // Each format text is parsed once and kept, and later writes with the same text reuse it. A
    // text that cannot be parsed stops the run.
    if (auto it = formats.find(text); it != formats.end()) return it->second;
    fmt::Format f;
    std::string reason;
    if (!fmt::parse(text, f, reason))
        fail(at, "the format text " + std::string(text) + " cannot be read: " + reason);
    return formats.emplace(std::string(text), std::move(f)).first->second;
}

Io::Impl::Stream* Io::Impl::for_write(const UnitAt& at, Form form) {
    Stream* s = find(at.unit);
    // A write to a stream with nothing open is dropped without fault. This differs from for_read,
    // which stops the run.
    if (!s) return nullptr;
    if (!s->writing) fail(at, "the file on stream " + std::to_string(at.unit) + " is open for reading only");
    if (s->form != form || (form == Form::unformatted && s->standard))
        fail(at, form == Form::formatted ? "a formatted write to an unformatted file"
                                         : "an unformatted write to a formatted file");
    return s;
}

void Io::Impl::emit(Stream& s, const UnitAt& at, const char* p, std::size_t n) {
    if (s.os) {
        // Standard output is flushed before anything goes to standard error, so that the two
        // appear in the order they were written.
        if (s.os == err) out->flush();
        s.os->write(p, std::streamsize(n));
        // Standard output to a full disk is as lost as any file
        if (!*s.os) fail(at, s.os == err ? "cannot write to standard error" : "cannot write to standard output");
        return;
    }
    if (std::fwrite(p, 1, n, s.f) != n) fail(at, "cannot write to the file " + s.name + ": " + std::strerror(errno));
}

void Io::write_items(UnitAt unit, std::string_view fmt, std::span<const OutItem> items) {
    // The text is read (and kept) even when the write goes to no file, so a
    // faulty format text shows in every run.
    const fmt::Format& f = impl_->format(unit, fmt);
    Impl::Stream* s = impl_->for_write(unit, Form::formatted);
    if (!s) return;
    // text and why are buffers kept in impl_ and reused by every write.
    impl_->text.clear();
    if (!fmt::lay_out(f, items, impl_->text, impl_->why))
        impl_->fail(unit, "the format text " + std::string(fmt) + ": " + impl_->why);
    impl_->emit(*s, unit, impl_->text.data(), impl_->text.size());
}

void Io::print_items(UnitAt unit, std::span<const OutItem> items) {
    Impl::Stream* s = impl_->for_write(unit, Form::formatted);
    if (!s) return;
    impl_->text.clear();
    bool any = false;
    // When no item has values, the write still puts out one empty line.
    for (const OutItem& it : items) any = any || it.count > 0;
    if (any) listio::write_line(items, impl_->text);
    else impl_->text += '\n';
    impl_->emit(*s, unit, impl_->text.data(), impl_->text.size());
}

// --- reads -------------------------------------------------------------------------

void Io::Impl::check_source(const UnitAt& at, const Stream& s, bool failed, bool too_long) {
    // errno is read right after the failed getc, before any other call can change it.
    if (failed) fail(at, "cannot read the file " + s.name + ": " + std::strerror(errno));
    if (too_long)
        fail(at, "the line is longer than " + std::to_string(max_input_line) +
                     " characters, more than any record of a text input needs");
}

Io::Impl::Stream* Io::Impl::for_read(const UnitAt& at) {
    Stream* s = find(at.unit);
    if (!s) fail(at, "no file is open on stream " + std::to_string(at.unit));
    if (!s->reading) fail(at, "the file on stream " + std::to_string(at.unit) + " is not open for reading");
    if (s->form != Form::formatted) fail(at, "a formatted read from an unformatted file");
    return s;
}

ReadResult Io::read_items(UnitAt unit, unsigned handles, std::span<InItem> items) {
    Impl::Stream* s = impl_->for_read(unit);
    StreamLines src(*s);
    std::string why;
    bool started = false;
    const bool one_line = (handles & record_on_one_line) != 0;
    // listio::read is given the stream's first_line to update, and sets started once the record
    // has begun.
    ReadResult r = listio::read(src, items, why, &started, &s->first_line, one_line);
    // A read error or overlong line is fatal whatever the read handles, and is checked before the
    // result.
    impl_->check_source(unit, *s, src.failed(), src.too_long());
    if (r == ReadResult::ok) return r;
    // A record cut short by the end of its line, whatever the read handles
    if (r == ReadResult::eof && started && one_line) impl_->fail(unit, why);
    // With handles_eof_at_start, an end of file is returned only before the record began; one
    // inside a record stops the run.
    if (r == ReadResult::eof && (handles & handles_eof_at_start)) {
        if (!started) return r;
        impl_->fail(unit, "end of file inside a record: the record is cut short");
    }
    return impl_->settle(unit, handles, r, why);
}

// Takes the next line, cut or padded with blanks to exactly length characters. With length 5,
// "abc" gives "abc  " and "abcdefg" gives "abcde".
ReadResult Io::read_line(UnitAt unit, std::string& line, std::size_t length, unsigned handles) {
    Impl::Stream* s = impl_->for_read(unit);
    StreamLines src(*s);
    std::string_view l;
    if (!src.next(l)) {
        impl_->check_source(unit, *s, src.failed(), src.too_long());
        return impl_->settle(unit, handles, ReadResult::eof, "end of file");
    }
    line.assign(l.substr(0, std::min(length, l.size())));
    line.resize(length, ' ');
    return ReadResult::ok;
}

ReadResult Io::read_internal_items(InRecord record, unsigned handles, std::span<InItem> items) {
    RecordLine src(record.text);
    std::string why;
    // The record is the one line, so running out of it counts as end of file.
    ReadResult r = listio::read(src, items, why);
    if (r == ReadResult::ok) return r;
    if (r == ReadResult::eof && (handles & handles_eof)) return r;
    if (r == ReadResult::error && (handles & handles_err)) return r;
    std::string cause;
    if (!record.expected.empty()) {
        // Say what the line should have held, and where the read looked for it
        cause = "the line should begin with ";
        cause.append(record.expected);
        cause += " within its first " + std::to_string(record.text.size()) + " characters, ";
        // When the record is meant to hold a known text, the message gives that text and how much
        // of the record was searched.
        cause += r == ReadResult::eof ? std::string("which hold no value") : "but the read met " + why;
    } else {
        cause = r == ReadResult::eof ? std::string("the internal record ended before the read was complete") : why;
        cause += " (internal record '";
        cause.append(trim_right(record.text));
        cause += "')";
    }
    // Status 3 marks an end of file in a read that handles only errors, as settle does for files.
    const int status = (r == ReadResult::eof && (handles & handles_err)) ? 3 : 2;
    // A record taken from a line of a file names that file and line
    impl_->fail(record.where, record.from >= 0 && impl_->find(record.from) ? record.from : Impl::no_unit, cause, status);
}

// Returns the result to the caller and never stops the run.
ReadResult read_internal_items(std::string_view record, std::span<InItem> items) {
    RecordLine src(record);
    std::string why;
    return listio::read(src, items, why);
}

// --- internal records ------------------------------------------------------------

std::string format_items(std::string_view fmt, std::span<const OutItem> items, std::size_t length) {
    fmt::Format f;
    std::string why, text;
    bool ok = fmt::parse(fmt, f, why) && fmt::lay_out(f, items, text, why);
    if (ok) {
        // One line, without its line feed, that the record can hold.
        text.pop_back();
        if (text.find('\n') != std::string::npos) {
            why = "it makes more than the one line of an internal record";
            ok = false;
        } else if (text.size() > length) {
            why = "it makes " + std::to_string(text.size()) + " characters, more than the " + std::to_string(length) +
                  " of the internal record";
            ok = false;
        }
    }
    if (!ok) {
        // There is no Io here, so the message goes straight to the standard streams, with output
        // first, and the run stops with status 2.
        std::cout.flush();
        std::cerr << "At a write to an internal record\nInput/output error: the format text " << fmt << ": " << why
                  << '\n';
        std::cerr.flush();
        throw RunStop{2};
    }
    // The record is padded with blanks to its full length: with length 10, "ab" gives "ab" and
    // eight blanks.
    text.resize(length, ' ');
    return text;
}

}  // namespace veskal
