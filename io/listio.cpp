// Free-format lines: writer and reader.

#include "io/listio.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace veskal::listio {

namespace {

// --- writer ----------------------------------------------------------------------

// A real with the shortest digits that read back to the same value in its own
// precision: fixed notation for decimal exponents -6..6 (0.25, 273.15, 1.,
// 1000000.), else one digit, a point, the others and a signed exponent
// without leading zeros (1.E-7, 2.5E+9).
template <class T>
void put_real(T v, std::string& out) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Inf" : "+Inf";
        return;
    }
    if (std::signbit(v)) out += '-';
    const T a = std::fabs(v);
    if (a == 0) {
        out += "0.";
        return;
    }
    char sci[64];
    auto r = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific);
    char digits[32];
    int n = 0;
    const char* p = sci;
    while (*p != 'e') {
        if (*p != '.') digits[n++] = *p;
        ++p;
    }
    int x = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, x);

    if (x >= -6 && x <= 6) {
        if (x < 0) {
            out += "0.";
            out.append(std::size_t(-x - 1), '0');
            out.append(digits, std::size_t(n));
        } else if (x + 1 < n) {
            out.append(digits, std::size_t(x + 1));
            out += '.';
            out.append(digits + x + 1, std::size_t(n - x - 1));
        } else {
            out.append(digits, std::size_t(n));
            out.append(std::size_t(x + 1 - n), '0');
            out += '.';
        }
    } else {
        out += digits[0];
        out += '.';
        out.append(digits + 1, std::size_t(n - 1));
        out += 'E';
        out += x < 0 ? '-' : '+';
        char e[8];
        auto re = std::to_chars(e, e + sizeof e, std::abs(x));
        out.append(e, re.ptr);
    }
}

// --- reader ----------------------------------------------------------------------

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string quote(std::string_view v) {
    std::string s = "'";
    s.append(v);
    s += '\'';
    return s;
}

bool to_int(std::string_view v, int& out, std::string& why) {
    std::size_t j = 0;
    bool negative = false;
    if (j < v.size() && (v[j] == '+' || v[j] == '-')) negative = v[j++] == '-';
    if (j == v.size()) {
        why = "bad integer " + quote(v);
        return false;
    }
    std::int64_t a = 0;
    const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<int>::min())
                                        : std::int64_t(std::numeric_limits<int>::max());
    for (; j < v.size(); ++j) {
        if (!is_digit(v[j])) {
            why = "bad integer " + quote(v) + " (an integer takes only a sign and digits)";
            return false;
        }
        a = a * 10 + (v[j] - '0');
        // Refuse rather than wrap: a count that silently changes is worse than a stop.
        if (a > limit) {
            why = "integer " + quote(v) + " out of range";
            return false;
        }
    }
    out = int(negative ? -a : a);
    return true;
}

// A real: optional sign, digits with or without a point, and an optional
// exponent introduced by E, e, D, d or by its sign alone. Rewritten for
// from_chars as [-]mantissa[e[sign]digits], which converts exactly.
template <class T>
bool to_real(std::string_view v, T& out, std::string& why) {
    char small[128];
    std::string large;
    char* buf = small;
    if (v.size() + 4 > sizeof small) {
        large.resize(v.size() + 4);
        buf = large.data();
    }
    std::size_t n = 0, j = 0;
    auto bad = [&] {
        why = "bad real value " + quote(v);
        return false;
    };
    if (j < v.size() && (v[j] == '+' || v[j] == '-')) {
        if (v[j] == '-') buf[n++] = '-';
        ++j;
    }
    std::size_t digits = 0;
    while (j < v.size() && is_digit(v[j])) buf[n++] = v[j++], ++digits;
    if (j < v.size() && v[j] == '.') {
        buf[n++] = v[j++];
        while (j < v.size() && is_digit(v[j])) buf[n++] = v[j++], ++digits;
    }
    if (digits == 0) return bad();
    if (j < v.size()) {
        const char c = v[j];
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D') ++j;
        else if (c != '+' && c != '-') return bad();
        buf[n++] = 'e';
        if (j < v.size() && (v[j] == '+' || v[j] == '-')) buf[n++] = v[j++];
        std::size_t ed = 0;
        while (j < v.size() && is_digit(v[j])) buf[n++] = v[j++], ++ed;
        if (ed == 0 || j != v.size()) return bad();
    }
    buf[n] = '\0';
    T x{};
    auto r = std::from_chars(buf, buf + n, x);
    if (r.ec == std::errc::result_out_of_range) {
        // Out of range is either overflow, which has no value to store, or
        // underflow, which rounds to the nearest subnormal or to zero.
        char* end = nullptr;
        if constexpr (std::is_same_v<T, float>) x = std::strtof(buf, &end);
        else x = std::strtod(buf, &end);
        if (std::isinf(x)) {
            why = "real value " + quote(v) + " out of range";
            return false;
        }
    } else if (r.ec != std::errc() || r.ptr != buf + n) {
        return bad();
    }
    out = x;
    return true;
}

bool store(const InItem& it, std::size_t e, std::string_view v, bool quoted, std::string& why) {
    if (it.kind == InItem::Kind::text) {
        char* t = static_cast<char*>(it.ptr) + e * it.textlen;
        const std::size_t n = std::min(v.size(), it.textlen);
        if (n) std::memcpy(t, v.data(), n);
        std::memset(t + n, ' ', it.textlen - n);
        return true;
    }
    if (quoted) {
        why = "a quoted text " + quote(v) + " where a number is due";
        return false;
    }
    switch (it.kind) {
    case InItem::Kind::integer: return to_int(v, static_cast<int*>(it.ptr)[e], why);
    case InItem::Kind::real: return to_real(v, static_cast<double*>(it.ptr)[e], why);
    case InItem::Kind::real4: return to_real(v, static_cast<float*>(it.ptr)[e], why);
    default: return false;
    }
}

}  // namespace

void write_line(std::span<const OutItem> items, std::string& out) {
    bool first = true, prev_text = false;
    for (const OutItem& it : items) {
        const bool text = it.kind == OutItem::Kind::text;
        for (std::size_t e = 0; e < it.count; ++e) {
            // The line begins with a blank; neighbours are separated by one,
            // except two text items in a row, which join.
            if (first || !(text && prev_text)) out += ' ';
            first = false;
            prev_text = text;
            switch (it.kind) {
            case OutItem::Kind::text:
                out.append(static_cast<const char*>(it.ptr), it.textlen);
                break;
            case OutItem::Kind::integer: {
                char buf[16];
                auto r = std::to_chars(buf, buf + sizeof buf, static_cast<const int*>(it.ptr)[e]);
                out.append(buf, r.ptr);
                break;
            }
            case OutItem::Kind::real: put_real(static_cast<const double*>(it.ptr)[e], out); break;
            case OutItem::Kind::real4: put_real(static_cast<const float*>(it.ptr)[e], out); break;
            case OutItem::Kind::logical: out += static_cast<const bool*>(it.ptr)[e] ? 'T' : 'F'; break;
            }
        }
    }
    out += '\n';
}

ReadResult read(LineSource& src, std::span<InItem> items, std::string& why, bool* started, long* first_line,
                bool one_line) {
    std::string_view line;
    std::size_t p = 0;
    bool met = false;
    long first = 0;
    if (!started) started = &met;
    if (!first_line) first_line = &first;
    *started = false;
    *first_line = 0;
    // Every read starts on a new line, even one with no item to read.
    if (!src.next(line)) {
        why = "end of file";
        return ReadResult::eof;
    }
    // Next blank-free character, over as many lines as it takes; a record on
    // one line stops at the end of the line of its first value.
    auto skip = [&]() {
        for (;;) {
            while (p < line.size() && is_blank(line[p])) ++p;
            if (p < line.size()) return true;
            if (one_line && *started) return false;
            if (!src.next(line)) return false;
            p = 0;
        }
    };

    std::size_t i = 0, e = 0;  // element e of item i takes the next value
    // The end of the values: of the file, or of the line of a record on one line
    auto ended = [&] {
        if (one_line && *started) {
            std::size_t held = e, wanted = 0;
            for (std::size_t k = 0; k < items.size(); ++k) {
                if (k < i) held += items[k].count;
                wanted += items[k].count;
            }
            why = "the record is cut short: its line holds " + std::to_string(held) + " of its " +
                  std::to_string(wanted) + " values, and a record lies on one line";
        } else {
            why = "end of file";
        }
        return ReadResult::eof;
    };
    // A null value in a record on one line: the field is empty, or a slash
    // ends the record early. Such a record ends the run as one cut short
    // does, instead of keeping whatever the item held before.
    auto missing = [&](const char* how) {
        std::size_t wanted = 0, at = e + 1;
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (k < i) at += items[k].count;
            wanted += items[k].count;
        }
        why = "the record lacks value " + std::to_string(at) + " of its " + std::to_string(wanted) + ": " + how +
              " where it is due, and every value of a record must be given";
        return ReadResult::eof;
    };
    auto more = [&] {
        while (i < items.size() && e >= items[i].count) {
            ++i;
            e = 0;
        }
        return i < items.size();
    };
    bool after_value = false;   // a comma now separates, it does not make a null
    long repeat = 0;            // copies of `rvalue` (or nulls) still to hand out
    bool rnull = false, rquoted = false;
    std::string_view rvalue;
    std::string unquoted;

    while (more()) {
        if (repeat > 0) {
            if (!rnull && !store(items[i], e, rvalue, rquoted, why)) return ReadResult::error;
            --repeat;
            ++e;
            continue;
        }
        if (!skip()) return ended();
        if (!*started) *first_line = src.number();
        *started = true;
        char c = line[p];
        if (c == ',') {
            if (after_value) {
                ++p;
                after_value = false;
                if (!skip()) return ended();
                c = line[p];
            }
            // A comma at the start, or two in a row: a null value, the item keeps its value.
            if (c == ',') {
                if (one_line) return missing("its line holds a null value (an empty field)");
                ++p;
                ++e;
                continue;
            }
        }
        // A slash ends the read; the items not reached keep their values.
        if (c == '/') return one_line ? missing("a slash ends its line") : ReadResult::ok;

        // Optional repeat count r* before the value.
        long r = 0;
        std::size_t q = p;
        while (q < line.size() && is_digit(line[q])) ++q;
        if (q > p && q < line.size() && line[q] == '*') {
            for (std::size_t j = p; j < q; ++j) {
                r = r * 10 + (line[j] - '0');
                if (r > std::numeric_limits<int>::max()) break;
            }
            if (r < 1 || r > std::numeric_limits<int>::max()) {
                why = "bad repeat count " + quote(line.substr(p, q - p + 1));
                return ReadResult::error;
            }
            p = q + 1;
        }

        std::string_view value;
        bool quoted = false;
        if (p < line.size() && (line[p] == '\'' || line[p] == '"')) {
            const char qc = line[p++];
            unquoted.clear();
            for (;;) {
                if (p >= line.size()) {
                    why = "quoted text not closed on its line";
                    return ReadResult::error;
                }
                if (line[p] == qc) {
                    if (p + 1 < line.size() && line[p + 1] == qc) {
                        unquoted += qc;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                unquoted += line[p++];
            }
            value = unquoted;
            quoted = true;
        } else {
            const std::size_t v0 = p;
            while (p < line.size() && !is_separator(line[p])) ++p;
            value = line.substr(v0, p - v0);
        }
        after_value = true;

        if (r > 0) {
            repeat = r;
            rnull = value.empty() && !quoted;  // r* alone: r null values
            if (rnull && one_line) return missing("its line holds null values (a repeat count r* with no value)");
            rvalue = value;
            rquoted = quoted;
            continue;
        }
        if (!store(items[i], e, value, quoted, why)) return ReadResult::error;
        ++e;
    }
    return ReadResult::ok;
}

}  // namespace veskal::listio
