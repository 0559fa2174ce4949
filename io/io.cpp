// Provisional record layer: streams, free-format text writes and the stops.
// The format-text interpreter, reads and unformatted records come next.
#include "io/io.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>

namespace veskal {

struct Io::Impl {
    std::ostream* out;
    std::ostream* err;
    std::map<int, std::unique_ptr<std::fstream>> files;
    std::ostream* sink(int unit) {
        if (unit == 6) return out;
        if (unit == 0) return err;
        auto it = files.find(unit);
        return it == files.end() ? nullptr : it->second.get();
    }
};

Io::Io() : impl_(std::make_unique<Impl>()) { impl_->out = &std::cout; impl_->err = &std::cerr; }
Io::Io(std::ostream& out, std::ostream& err) : impl_(std::make_unique<Impl>()) {
    impl_->out = &out;
    impl_->err = &err;
}
Io::~Io() { close_all(); }

void Io::open(int unit, std::string_view name, Status status, Form form) {
    if (!try_open(unit, name, status, form)) throw RunStop{2};
}
bool Io::try_open(int unit, std::string_view name, Status status, Form form) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    close(unit);
    auto mode = std::ios::out | std::ios::trunc;
    if (status == Status::old) mode = std::ios::in;
    if (form == Form::unformatted) mode |= std::ios::binary;
    auto f = std::make_unique<std::fstream>(std::string(name), mode);
    if (!*f) return false;
    impl_->files[unit] = std::move(f);
    return true;
}
void Io::close(int unit) { impl_->files.erase(unit); }
void Io::rewind(int unit) {
    if (auto it = impl_->files.find(unit); it != impl_->files.end()) it->second->seekg(0);
}
bool Io::is_open(int unit) const { return impl_->files.count(unit) != 0; }
bool Io::exists(std::string_view name) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return std::ifstream(std::string(name)).good();
}
void Io::close_all() {
    impl_->files.clear();
    impl_->out->flush();
    impl_->err->flush();
}

void Io::write_items(int, std::string_view, std::span<const OutItem>) {
    throw std::logic_error("format texts are not yet supported");
}

void Io::print_items(int unit, std::span<const OutItem> items) {
    std::ostream* o = impl_->sink(unit);
    if (!o) return;
    std::string line = " ";
    bool prev_text = false, first = true;
    for (const OutItem& it : items) {
        for (std::size_t e = 0; e < it.count; ++e) {
            bool text = it.kind == OutItem::Kind::text;
            if (!first && !(text && prev_text)) line += ' ';
            char buf[64];
            switch (it.kind) {
            case OutItem::Kind::text: line.append(static_cast<const char*>(it.ptr), it.textlen); break;
            case OutItem::Kind::integer: {
                auto r = std::to_chars(buf, buf + 64, static_cast<const int*>(it.ptr)[e]);
                line.append(buf, r.ptr); break;
            }
            case OutItem::Kind::real: {
                auto r = std::to_chars(buf, buf + 64, static_cast<const double*>(it.ptr)[e]);
                line.append(buf, r.ptr); break;
            }
            case OutItem::Kind::real4: {
                auto r = std::to_chars(buf, buf + 64, static_cast<const float*>(it.ptr)[e]);
                line.append(buf, r.ptr); break;
            }
            case OutItem::Kind::logical: line += static_cast<const bool*>(it.ptr)[e] ? 'T' : 'F'; break;
            }
            prev_text = text;
            first = false;
        }
    }
    line += '\n';
    *o << line;
}

ReadResult Io::read_items(int, unsigned, std::span<InItem>) {
    throw std::logic_error("free-format reads are not yet supported");
}
ReadResult Io::read_line(int, std::string&, std::size_t, unsigned) {
    throw std::logic_error("line reads are not yet supported");
}
void Io::uwrite_items(int, std::span<const OutItem>) {
    throw std::logic_error("unformatted records are not yet supported");
}
std::string format_items(std::string_view, std::span<const OutItem>, std::size_t) {
    throw std::logic_error("format texts are not yet supported");
}
ReadResult read_internal_items(std::string_view, std::span<InItem>) {
    throw std::logic_error("internal reads are not yet supported");
}

void stop(Io& io, int status) {
    io.close_all();
    throw RunStop{status};
}
void stop(Io& io, std::string_view text, int status) {
    io.print(0, "STOP ", text);
    stop(io, status);
}

}  // namespace veskal
