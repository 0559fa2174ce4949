#include "driver/rdenv.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "ftext.h"
#include "parameter.h"

namespace veskal {

namespace {

bool is_white(char c) { return c == ' ' || c == '\t'; }

// The keys in the order they are searched for. A key is found as a substring
// of the text left of the "=", so the first match in this order decides:
// "lv7tabout" must come before "lv7tab", which it contains.
enum Key : int {
    k_lsphout, k_lprtflx, k_ldown, k_lphiindep, k_write_iter_file, k_lo2abs, k_lo4abs, k_lcontrb,
    k_lnoextrap, k_lwgttmp, k_lwgt11, k_lv7tabout, k_lv7tab, k_lusernoadjust, k_lusercsigma,
    k_lusersondestyle, k_lcspline, k_lusenewomerf,
    k_ngas, k_ipsudo, k_gc_type, k_prf_type, k_irefrac, k_bndrylaygas,
    k_inprffn, k_nvalfn, k_outerrfn, k_outprffn, k_sumryfn, k_iterfn, k_coeffn, k_outflxfnasc,
    k_outflxfnbin, k_userfn,
    k_count
};

constexpr std::string_view key_names[k_count] = {
    "lsphout", "lprtflx", "ldown", "lphiindep", "write_iter_file", "lo2abs", "lo4abs", "lcontrb",
    "lnoextrap", "lwgttmp", "lwgt11", "lv7tabout", "lv7tab", "lusernoadjust", "lusercsigma",
    "lusersondestyle", "lcspline", "lusenewomerf",
    "ngas", "ipsudo", "gc_type", "prf_type", "irefrac", "bndrylaygas",
    "inprffn", "nvalfn", "outerrfn", "outprffn", "sumryfn", "iterfn", "coeffn", "outflxfnasc",
    "outflxfnbin", "userfn",
};

}  // namespace

WordSpan trimwhite(std::string_view text, int n) {
    n = std::max(0, std::min(n, int(text.size())));
    int start = 1;
    while (start <= n && is_white(text[start - 1])) ++start;
    int end = start;
    while (end <= n && !is_white(text[end - 1])) ++end;
    return {start, std::min(end - 1, n)};
}

bool torf(std::string_view text, int n) {
    text = text.substr(0, std::size_t(std::max(0, std::min(n, int(text.size())))));
    for (std::string_view no : {".FALSE.", ".false.", ".F.", ".f.", "F", "f"}) {
        if (text.starts_with(no)) return false;
    }
    return true;
}

int char2int(std::string_view text, int n) {
    n = std::min(n, int(text.size()));
    // Accumulate in 64 bits and saturate at INT_MAX: a long run of digits in
    // the keyword file then reads as "very large" and the key's own limit
    // applies, instead of wrapping to an arbitrary (possibly negative) count.
    constexpr std::int64_t big = INT_MAX;
    std::int64_t value = 0;
    std::int64_t power = 1;  // held at big + 1 once beyond the range of int
    for (int i = n; i >= 1; --i) {
        const char c = text[i - 1];
        if (c < '0' || c > '9') continue;
        const int digit = c - '0';
        if (digit != 0) value = std::min(big, value + std::min(big, digit * power));
        power = std::min(big + 1, power * 10);
    }
    return int(value);
}

void rdenv(Io& io, Switches& sw, Cfilenames& fn, In& in, Cgas2& g) {
    bool* const logicals[] = {
        &sw.lsphout,   &sw.lprtflx, &sw.ldown,   &sw.lphiindep,     &sw.write_iter_file, &sw.lo2abs,
        &sw.lo4abs,    &sw.lcontrb, &sw.lnoextrap, &sw.lwgttmp,     &sw.lwgt11,          &sw.lv7tabout,
        &sw.lv7tab,    &sw.lusernoadjust, &sw.lusercsigma, &sw.lusersondestyle, &sw.lcspline,
        &sw.lusenewomerf,
    };
    static_assert(sizeof(logicals) / sizeof(logicals[0]) == k_ngas);
    FileName* const names[] = {&fn.inprffn, &fn.nvalfn,  &fn.outerrfn,    &fn.outprffn,    &fn.sumryfn,
                               &fn.iterfn,  &fn.coeffn,  &fn.outflxfnasc, &fn.outflxfnbin, &fn.userfn};
    static_assert(sizeof(names) / sizeof(names[0]) == k_count - k_inprffn);

    if (Io::exists("ENV")) {
        bool user_named = false;
        io.open(12, "ENV", Status::old);
        std::string whole;
        FText<200> line;
        int lineno = 0;
        while (io.read_line(12, whole, max_input_line, handles_eof) == ReadResult::ok) {
            ++lineno;
            // A name holds 200 characters: a longer line, cut, could name
            // another file than the one the user wrote.
            const std::size_t last = whole.find_last_not_of(" \t");
            if (last != std::string::npos && last >= line.c.size()) {
                io.print(6, "rdenv. Line", lineno, "of the keyword file ENV is longer than the", int(line.c.size()),
                         "characters a value can hold.");
                stop(io, 1);
            }
            line.set(whole);
            const std::string_view text = line.view();
            const std::size_t eq = text.find('=');
            if (eq == std::string_view::npos) continue;
            const std::string_view left = text.substr(0, eq);
            const std::string_view right = text.substr(eq + 1);
            const WordSpan w = trimwhite(right, int(right.size()));
            const std::string_view value = right.substr(std::size_t(w.start - 1), std::size_t(w.end - w.start + 1));
            const int len = int(value.size());

            int key = 0;
            while (key < k_count && left.find(key_names[key]) == std::string_view::npos) ++key;
            if (key == k_count) continue;

            if (key < k_ngas) {
                *logicals[key] = torf(value, len);
            } else if (key == k_ngas) {
                int v = char2int(value, len);
                if (v < 1) v = 1;
                if (v >= ngasmx + 1) {
                    v = ngasmx;
                    io.print(6, "Can only do ", ngasmx, " absorbing gases.");
                }
                g.ngas = v;
            } else if (key == k_ipsudo) {
                in.ipsudo = std::clamp(char2int(value, len), 0, 2);
            } else if (key == k_gc_type) {
                sw.gc_type = std::clamp(char2int(value, len), 0, 4);
            } else if (key == k_prf_type) {
                sw.prf_type = std::clamp(char2int(value, len), 0, 2);
            } else if (key == k_irefrac) {
                sw.irefrac = std::clamp(char2int(value, len), 0, 1);
            } else if (key == k_bndrylaygas) {
                const int v = char2int(value, len);
                if (v >= 2 && v <= ngasmx) g.gasprftype(v - 1) = 3;
            } else {
                // A key without its file name would leave a blank name, which
                // opens no file the user meant: refuse the keyword file.
                if (value.empty()) {
                    io.print(6, "rdenv. The key ", key_names[key], " in the keyword file ENV has no file name after its =.");
                    stop(io, 1);
                }
                names[key - k_inprffn]->set(value);
                if (key == k_userfn) user_named = true;
            }
        }
        io.close(12);

        // A user profile named here: it needs one upward extension law at most
        if (user_named) {
            sw.prf_type = 2;
            if (sw.lusercsigma && sw.lusersondestyle) {
                io.write(6,
                         "('A user profile file has been specified, but both '/         "
                         "'logical switches  lusercsigma  and  lusersondestyle are '/       "
                         "'set.  Only one may be set.')");
                stop(io, 1);
            }
        }

        // Line-of-sight direct beams differ by azimuth: the output files must keep every azimuth
        if (in.ipsudo == 2) sw.lphiindep = false;
        // Oxygen and its collision pair occupy the last gas slots: there must be enough of them
        if (sw.lo2abs || sw.lo4abs) {
            if (g.ngas == 1 || (sw.lo2abs && sw.lo4abs && g.ngas == 2)) {
                io.write(6,
                         "('The logical switches lo2abs and/or lo4abs have been ',    "
                         "'set TRUE, but the #',/,'of absorbing gases (ngas) =',i3,         "
                         "'.  So will set lo2abs and lo4abs to FALSE.')",
                         g.ngas);
                sw.lo2abs = false;
                sw.lo4abs = false;
            }
        }
    }

    // Type the last gas slots: oxygen (1) and the oxygen collision pair (2);
    // these override a boundary-layer type given to the same slot.
    if (sw.lo2abs && sw.lo4abs) {
        g.gasprftype(g.ngas - 1) = 2;
        g.gasprftype(g.ngas - 2) = 1;
    } else if (sw.lo2abs) {
        g.gasprftype(g.ngas - 1) = 1;
    } else if (sw.lo4abs) {
        g.gasprftype(g.ngas - 1) = 2;
    }

    io.print(6, "rdenv. gasprftype", g.gasprftype.all());
}

}  // namespace veskal
