// Format texts: the parser and the layout of lines by edit descriptors.
//
// Every number is converted from its exact binary value: std::to_chars with a
// precision gives the correctly rounded decimal digits (an exact tie goes to
// the even digit), and the fields are built from those digits.

#include "io/format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace veskal::fmt {

namespace {

// Limits of the numbers in a format text: wide enough for any report line,
// small enough that every field fits the fixed work buffers below.
constexpr long max_width = 1000;    // w of a field, n of nX and Tn
constexpr long max_digits = 500;    // d of Fw.d, Ew.d, Dw.d
constexpr long max_exponent = 9;    // e of Ew.dEe
constexpr long max_repeat = 100000;
constexpr int max_depth = 32;       // nesting of groups

// Work buffer of one field: the integer part of the largest double (309
// digits), a point and max_digits decimals, with room to spare.
constexpr std::size_t field_buf = 1200;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

class Parser {
public:
    Parser(std::string_view s, Format& f, std::string& why) : s_(s), f_(f), why_(why) {}

    bool run() {
        if (peek() != '(') return fail("a format text begins with '('");
        ++i_;
        if (!list(true)) return false;
        if (peek() != '\0') return fail("text after the closing parenthesis");
        for (std::size_t n = std::size_t(f_.revert); n < f_.nodes.size(); ++n)
            if (is_data(f_.nodes[n].op)) f_.data_after_revert = true;
        return true;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
    Format& f_;
    std::string& why_;
    int depth_ = 0;

    static bool is_data(Node::Op op) { return op >= Node::Op::I; }

    bool fail(std::string_view reason) {
        why_.assign(reason);
        why_ += " (at character ";
        why_ += std::to_string(std::min(i_, s_.size()) + 1);
        why_ += ')';
        return false;
    }
    // Blanks between the parts of a format text mean nothing.
    char peek() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    // An unsigned number (blanks between its digits allowed); -1 when none,
    // -2 when it is too large.
    long number(long limit) {
        if (!is_digit(peek())) return -1;
        long v = 0;
        while (i_ < s_.size() && (is_digit(s_[i_]) || s_[i_] == ' ')) {
            if (s_[i_] != ' ') {
                v = v * 10 + (s_[i_] - '0');
                if (v > limit) return -2;
            }
            ++i_;
        }
        return v;
    }
    void literal(std::string_view text) {
        Node n;
        n.op = Node::Op::literal;
        n.off = std::uint32_t(f_.pool.size());
        n.len = std::uint32_t(text.size());
        f_.pool.append(text);
        f_.nodes.push_back(n);
    }
    bool quoted() {
        const char q = s_[i_++];
        Node n;
        n.op = Node::Op::literal;
        n.off = std::uint32_t(f_.pool.size());
        for (;;) {
            if (i_ >= s_.size()) return fail("a quoted literal is not closed");
            if (s_[i_] == q) {
                // A doubled quote stands for one quote character.
                if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
                    f_.pool += q;
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            f_.pool += s_[i_++];
        }
        n.len = std::uint32_t(f_.pool.size() - n.off);
        f_.nodes.push_back(n);
        return true;
    }
    // The w of a field: required, at least 1.
    bool width(int& w, bool required) {
        long v = number(max_width);
        if (v == -2) return fail("field width too large");
        if (v < 0) {
            if (required) return fail("field width missing");
            w = 0;
            return true;
        }
        if (v == 0) return fail("field width 0");
        w = int(v);
        return true;
    }
    bool decimals(int& d) {
        if (peek() != '.') return fail("'.d' missing after the field width");
        ++i_;
        long v = number(max_digits);
        if (v == -2) return fail("too many digits");
        if (v < 0) return fail("number of digits missing");
        d = int(v);
        return true;
    }

    bool list(bool top) {
        if (++depth_ > max_depth) return fail("groups nested too deeply");
        for (;;) {
            char c = peek();
            if (c == '\0') return fail("closing parenthesis missing");
            if (c == ')') {
                ++i_;
                --depth_;
                return true;
            }
            if (c == ',') {
                ++i_;
                continue;
            }
            if (c == '/') {
                ++i_;
                Node n;
                n.op = Node::Op::slash;
                f_.nodes.push_back(n);
                continue;
            }
            if (c == '\'' || c == '"') {
                if (!quoted()) return false;
                continue;
            }
            // Optional count (or signed scale factor) before the descriptor.
            bool sign = false, negative = false;
            if (c == '+' || c == '-') {
                sign = true;
                negative = c == '-';
                ++i_;
            }
            long num = number(max_repeat);
            if (num == -2) return fail("number too large");
            if (sign && num < 0) return fail("sign without a number");
            const char letter = upper(peek());
            if (letter == '\0') return fail("closing parenthesis missing");
            ++i_;
            if (sign && letter != 'P') return fail("a sign stands only before P");
            if (num == 0 && letter != 'P') return fail("count 0");
            Node n;
            n.rep = num < 0 ? 1 : int(num);
            switch (letter) {
            case 'P':
                if (num < 0) return fail("scale factor without a number");
                n.op = Node::Op::scale;
                n.k = negative ? -int(num) : int(num);
                n.rep = 1;
                f_.nodes.push_back(n);
                break;
            case 'H': {
                // Hollerith: the next num characters, blanks and commas included.
                if (num < 0) return fail("H without a count");
                if (i_ + std::size_t(num) > s_.size()) return fail("H literal runs past the end");
                literal(s_.substr(i_, std::size_t(num)));
                i_ += std::size_t(num);
                break;
            }
            case 'X':
                if (num > max_width) return fail("X count too large");
                n.op = Node::Op::skip;
                n.w = n.rep;
                n.rep = 1;
                f_.nodes.push_back(n);
                break;
            case 'T': {
                if (num >= 0) return fail("count before T");
                long col = number(max_width);
                if (col == -2) return fail("column too large");
                if (col < 1) return fail("T needs a column from 1");
                n.op = Node::Op::tab;
                n.w = int(col);
                f_.nodes.push_back(n);
                break;
            }
            case '/':
                n.op = Node::Op::slash;
                f_.nodes.push_back(n);
                break;
            case '(': {
                const int open = int(f_.nodes.size());
                n.op = Node::Op::open;
                f_.nodes.push_back(n);
                if (!list(false)) return false;
                Node close;
                close.op = Node::Op::close;
                close.match = open;
                f_.nodes[std::size_t(open)].match = int(f_.nodes.size());
                f_.nodes.push_back(close);
                // Control reverts to the last group of the outermost list.
                if (top) f_.revert = open;
                break;
            }
            case 'I':
                n.op = Node::Op::I;
                if (!width(n.w, true)) return false;
                if (peek() == '.') return fail("Iw.m is not supported");
                f_.nodes.push_back(n);
                break;
            case 'F':
                n.op = Node::Op::F;
                if (!width(n.w, true) || !decimals(n.d)) return false;
                f_.nodes.push_back(n);
                break;
            case 'E':
            case 'D':
                n.op = letter == 'E' ? Node::Op::E : Node::Op::D;
                if (!width(n.w, true) || !decimals(n.d)) return false;
                if (letter == 'E' && upper(peek()) == 'E' && i_ + 1 < s_.size() && is_digit(s_[i_ + 1])) {
                    ++i_;
                    long e = number(max_exponent);
                    if (e < 1) return fail("exponent digits must be 1 to 9");
                    n.e = int(e);
                }
                f_.nodes.push_back(n);
                break;
            case 'A':
                n.op = Node::Op::A;
                if (!width(n.w, false)) return false;
                f_.nodes.push_back(n);
                break;
            case 'L':
                n.op = Node::Op::L;
                if (!width(n.w, true)) return false;
                f_.nodes.push_back(n);
                break;
            default:
                --i_;
                return fail(std::string("unknown edit descriptor '") + s_[i_] + "'");
            }
        }
    }
};

// --- digits ----------------------------------------------------------------------
// A number a = m 2^e is scaled by 10^p and rounded to an integer exactly in
// 128-bit integer arithmetic: q = round(m 2^e 10^p), ties to the even q. That
// is what a correctly rounded conversion gives, at a fraction of the cost of
// the general one, which remains for what does not fit.

using u128 = unsigned __int128;

constexpr std::uint64_t pow10_u64[20] = {1ULL,
                                         10ULL,
                                         100ULL,
                                         1000ULL,
                                         10000ULL,
                                         100000ULL,
                                         1000000ULL,
                                         10000000ULL,
                                         100000000ULL,
                                         1000000000ULL,
                                         10000000000ULL,
                                         100000000000ULL,
                                         1000000000000ULL,
                                         10000000000000ULL,
                                         100000000000000ULL,
                                         1000000000000000ULL,
                                         10000000000000000ULL,
                                         100000000000000000ULL,
                                         1000000000000000000ULL,
                                         10000000000000000000ULL};

// a > 0 finite as m 2^e, m < 2^53
void decompose(double a, std::uint64_t& m, int& e) {
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const int biased = int(bits >> 52) & 0x7ff;
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0) {
        m = fraction;
        e = -1074;
    } else {
        m = fraction | (std::uint64_t(1) << 52);
        e = biased - 1075;
    }
}

// q = round(m 2^e 10^p), ties to even; false where an intermediate or q
// itself would not fit in the integers used
bool scaled_round(std::uint64_t m, int e, int p, std::uint64_t& q) {
    if (p > 19 || p < -19 || e > 120 || e < -120) return false;
    // num / den = m 2^e 10^p, both below 2^127
    u128 num = m, den = 1;
    if (p >= 0) num *= pow10_u64[p];  // below 2^117
    else den = pow10_u64[-p];         // below 2^64
    if (e >= 0) {
        if ((num >> (127 - e)) != 0) return false;
        num <<= e;
    } else {
        if ((den >> (127 + e)) != 0) return false;
        den <<= -e;
    }
    // den a power of two (no negative power of ten): the division is a shift
    const bool shift = p >= 0;
    u128 quotient = shift ? num >> -std::min(e, 0) : num / den;
    const u128 twice_rest = (shift ? num & (den - 1) : num % den) << 1;
    if (twice_rest > den || (twice_rest == den && (quotient & 1) != 0)) ++quotient;
    if ((quotient >> 64) != 0) return false;
    q = std::uint64_t(quotient);
    return true;
}

// The decimal digits of v, exactly n of them (leading zeros included)
void put_digits(std::uint64_t v, int n, char* out) {
    for (int j = n - 1; j >= 0; --j, v /= 10) out[j] = char('0' + v % 10);
}

int digit_count(std::uint64_t v) {
    int n = 1;
    while (n < 20 && v >= pow10_u64[n]) ++n;
    return n;
}

}  // namespace

std::size_t fixed_digits(double a, int d, char* out, std::size_t size) {
    std::uint64_t q = 0;
    bool exact = a == 0.0 || (d <= 19 && [&] {
        std::uint64_t m;
        int e;
        decompose(a, m, e);
        return scaled_round(m, e, d, q);
    }());
    if (exact) {
        const std::uint64_t ip = d <= 19 ? q / pow10_u64[d] : 0;
        const std::size_t ni = std::size_t(digit_count(ip));
        const std::size_t n = ni + (d > 0 ? 1 + std::size_t(d) : 0);
        if (n <= size) {
            put_digits(ip, int(ni), out);
            if (d > 0) {
                out[ni] = '.';
                // q below 10^d when d is past the table: all decimals from q
                if (d <= 19) {
                    put_digits(q % pow10_u64[d], d, out + ni + 1);
                } else {
                    std::memset(out + ni + 1, '0', std::size_t(d));
                }
            }
            return n;
        }
    }
    auto r = std::to_chars(out, out + size, a, std::chars_format::fixed, d);
    return std::size_t(r.ptr - out);
}

void scientific_digits(double a, int sig, char* digits, std::size_t size, int& x) {
    if (sig <= 19 && std::size_t(sig) <= size) {
        std::uint64_t m;
        int e;
        decompose(a, m, e);
        // floor(log10 a), or one less, from the binary exponent of the
        // leading bit: floor(lead log10(2)), log10(2) ~ 78913 / 2^18 (exact
        // floors for |lead| below 1600; the shift of a negative value floors)
        const int lead = e + (63 - std::countl_zero(m));
        int guess = (lead * 78913) >> 18;
        for (int tries = 0; tries < 4; ++tries) {
            std::uint64_t q;
            if (!scaled_round(m, e, sig - 1 - guess, q)) break;
            if (sig < 20 && q >= pow10_u64[sig]) {
                ++guess;
                continue;
            }
            if (q < pow10_u64[sig - 1]) {
                --guess;
                continue;
            }
            put_digits(q, sig, digits);
            x = guess;
            return;
        }
    }
    // d1.d2...dsig e X from the general conversion
    char sci[field_buf];
    auto r = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific, sig - 1);
    const char* p = sci;
    int nd = 0;
    while (p < r.ptr && *p != 'e') {
        if (*p != '.') digits[nd++] = *p;
        ++p;
    }
    x = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, x);
}

namespace {

// --- fields --------------------------------------------------------------------
// Each editor writes exactly w characters into `field`.

void stars(int w, char* field) { std::memset(field, '*', std::size_t(w)); }

// The field right-justified: w - n blanks, then the n characters.
void right(const char* p, std::size_t n, int w, char* field) {
    const std::size_t pad = std::size_t(w) - n;
    std::memset(field, ' ', pad);
    if (n) std::memcpy(field + pad, p, n);
}

// NaN and the infinities, in any numeric field.
bool special(double v, int w, char* field) {
    const char* t = nullptr;
    if (std::isnan(v)) t = "NaN";
    else if (std::isinf(v)) t = v < 0 ? "-Inf" : "+Inf";
    else return false;
    const std::size_t n = std::strlen(t);
    if (n > std::size_t(w)) stars(w, field);
    else right(t, n, w, field);
    return true;
}

void edit_i(int v, int w, char* field) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    const std::size_t n = std::size_t(r.ptr - buf);
    if (n > std::size_t(w)) stars(w, field);
    else right(buf, n, w, field);
}

// Fw.d: integer part (a single zero below 1), a point, d decimals.
void edit_f(double v, int w, int d, char* field) {
    if (special(v, w, field)) return;
    const bool negative = std::signbit(v);
    char digits[field_buf];
    const std::string_view s(digits, fixed_digits(std::fabs(v), d, digits, sizeof digits));
    const std::size_t point = d > 0 ? s.find('.') : s.size();
    const std::string_view ip = s.substr(0, point);
    const std::string_view fp = d > 0 ? s.substr(point + 1) : std::string_view();
    bool all_zero = true;
    for (char c : s) all_zero = all_zero && (c == '0' || c == '.');

    bool sign = negative, lead = true;
    const std::size_t len = std::size_t(negative) + ip.size() + 1 + fp.size();
    if (len > std::size_t(w)) {
        // One column short: the lone zero before the point goes; two columns
        // short for a negative value shown as zero: the sign goes too.
        if (len == std::size_t(w) + 1 && ip == "0") lead = false;
        else if (negative && all_zero && ip == "0" && len == std::size_t(w) + 2) sign = lead = false;
        else return stars(w, field);
    }
    char out[field_buf];
    std::size_t n = 0;
    if (sign) out[n++] = '-';
    if (lead) {
        std::memcpy(out + n, ip.data(), ip.size());
        n += ip.size();
    }
    out[n++] = '.';
    if (!fp.empty()) std::memcpy(out + n, fp.data(), fp.size());
    n += fp.size();
    right(out, n, w, field);
}

// Ew.d, Ew.dEe and Dw.d under the scale factor k.
void edit_e(double v, int w, int d, int e, int k, char letter, char* field) {
    if (special(v, w, field)) return;
    if (!(-d < k && k <= d + 1)) return stars(w, field);
    // Significant digits: d with no scale factor, d + 1 with k > 0, d + k with k < 0.
    const int sig = k > 0 ? d + 1 : d + k;
    if (sig < 1) return stars(w, field);
    const bool negative = std::signbit(v);
    const double a = std::fabs(v);

    char digits[field_buf];
    int x = 0;  // exponent of the written form
    if (a == 0) {
        std::memset(digits, '0', std::size_t(sig));
    } else {
        // d1.d2...dsig e X, correctly rounded; the written exponent follows
        // from where the scale factor puts the point.
        int big = 0;
        scientific_digits(a, sig, digits, sizeof digits, big);
        x = big + 1 - k;
    }

    char out[field_buf];
    std::size_t n = 0;
    if (negative) out[n++] = '-';
    const std::size_t mant = n;
    if (k <= 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (int j = 0; j < -k; ++j) out[n++] = '0';
        std::memcpy(out + n, digits, std::size_t(sig));
        n += std::size_t(sig);
    } else {
        std::memcpy(out + n, digits, std::size_t(k));
        n += std::size_t(k);
        out[n++] = '.';
        std::memcpy(out + n, digits + k, std::size_t(sig - k));
        n += std::size_t(sig - k);
    }

    const int ax = std::abs(x);
    const char esign = x < 0 ? '-' : '+';
    int edigits;
    if (e > 0) {
        long limit = 1;
        for (int j = 0; j < e; ++j) limit *= 10;
        if (ax >= limit) return stars(w, field);
        out[n++] = letter;
        edigits = e;
    } else if (ax <= 99) {
        out[n++] = letter;
        edigits = 2;
    } else if (ax <= 999) {
        edigits = 3;  // no room for the letter: the sign follows the digits directly
    } else {
        return stars(w, field);
    }
    out[n++] = esign;
    for (int j = edigits - 1, t = ax; j >= 0; --j, t /= 10) out[n + std::size_t(j)] = char('0' + t % 10);
    n += std::size_t(edigits);

    if (n == std::size_t(w) + 1 && out[mant] == '0' && out[mant + 1] == '.') {
        // One column short: the zero before the point goes.
        std::memmove(out + mant, out + mant + 1, n - mant - 1);
        --n;
    }
    if (n > std::size_t(w)) return stars(w, field);
    right(out, n, w, field);
}

// --- the line being built ---------------------------------------------------------
// Characters go in at the current column, over what is there or after it;
// columns skipped by X or T and never written become blanks, and a move to
// the right with nothing written after it does not lengthen the line.
class Lines {
public:
    explicit Lines(std::string& out) : out_(out), start_(out.size()) {}
    void put(const char* p, std::size_t n) {
        std::size_t len = out_.size() - start_;
        if (pos_ > len) {
            out_.append(pos_ - len, ' ');
            len = pos_;
        }
        const std::size_t over = std::min(n, len - pos_);
        if (over) std::memcpy(&out_[start_ + pos_], p, over);
        out_.append(p + over, n - over);
        pos_ += n;
    }
    void skip(int n) { pos_ += std::size_t(n); }
    void tab(int col) { pos_ = std::size_t(col - 1); }
    void end() {
        out_.push_back('\n');
        start_ = out_.size();
        pos_ = 0;
    }

private:
    std::string& out_;
    std::size_t start_;
    std::size_t pos_ = 0;
};

const char* kind_name(OutItem::Kind k) {
    switch (k) {
    case OutItem::Kind::integer: return "an integer";
    case OutItem::Kind::real: return "a real";
    case OutItem::Kind::real4: return "a single-precision real";
    case OutItem::Kind::logical: return "a logical";
    case OutItem::Kind::text: return "a text";
    }
    return "an item";
}

std::string describe(const Node& n) {
    // The descriptor as a format text writes it: its letter, then w, .d and Ee
    // where it has them. Built by appending (GCC 12 warns falsely on
    // "literal" + std::string under optimisation).
    std::string s;
    auto num = [&s](int v) { s.append(std::to_string(v)); };
    switch (n.op) {
    case Node::Op::I: s = "I"; num(n.w); break;
    case Node::Op::F: s = "F"; num(n.w); s += '.'; num(n.d); break;
    case Node::Op::E:
    case Node::Op::D:
        s = n.op == Node::Op::E ? "E" : "D";
        num(n.w);
        s += '.';
        num(n.d);
        if (n.e) {
            s += 'E';
            num(n.e);
        }
        break;
    case Node::Op::A:
        s = "A";
        if (n.w) num(n.w);
        break;
    case Node::Op::L: s = "L"; num(n.w); break;
    default: break;
    }
    return s;
}

}  // namespace

bool parse(std::string_view text, Format& f, std::string& why) {
    f = Format{};
    return Parser(text, f, why).run();
}

bool lay_out(const Format& f, std::span<const OutItem> items, std::string& out, std::string& why) {
    // The next element of the list: item i, element e.
    std::size_t i = 0, e = 0, taken = 0;
    auto more = [&] {
        while (i < items.size() && e >= items[i].count) {
            ++i;
            e = 0;
        }
        return i < items.size();
    };

    Lines line(out);
    char field[max_width + 1];
    int k = 0;  // scale factor in force
    struct Frame {
        int open;
        int left;
    };
    std::array<Frame, max_depth + 1> stack{};
    int depth = 0;
    const int end = int(f.nodes.size());
    int n = 0;
    for (;;) {
        if (n == end) {
            if (!more()) break;
            // Items outlast the text: a new line, and control goes back to
            // the last group of the outermost list (or to the start).
            if (!f.data_after_revert) {
                why = "items remain that no edit descriptor takes (item " + std::to_string(taken + 1) + ")";
                return false;
            }
            line.end();
            n = f.revert;
            depth = 0;
            continue;
        }
        const Node& nd = f.nodes[std::size_t(n)];
        switch (nd.op) {
        case Node::Op::open:
            stack[std::size_t(depth++)] = Frame{n, nd.rep};
            ++n;
            continue;
        case Node::Op::close: {
            Frame& fr = stack[std::size_t(depth - 1)];
            if (--fr.left > 0) {
                n = fr.open + 1;
            } else {
                --depth;
                ++n;
            }
            continue;
        }
        case Node::Op::literal:
            line.put(f.pool.data() + nd.off, nd.len);
            ++n;
            continue;
        case Node::Op::skip:
            line.skip(nd.w);
            ++n;
            continue;
        case Node::Op::tab:
            line.tab(nd.w);
            ++n;
            continue;
        case Node::Op::slash:
            for (int r = 0; r < nd.rep; ++r) line.end();
            ++n;
            continue;
        case Node::Op::scale:
            k = nd.k;
            ++n;
            continue;
        default:
            break;
        }
        // A data edit descriptor: one list element per repetition; the write
        // ends at the first one for which the list has nothing left.
        for (int r = 0; r < nd.rep; ++r) {
            if (!more()) goto done;
            const OutItem& it = items[i];
            bool fits = true;
            switch (nd.op) {
            case Node::Op::I:
                if (it.kind == OutItem::Kind::integer) edit_i(static_cast<const int*>(it.ptr)[e], nd.w, field);
                else fits = false;
                break;
            case Node::Op::F:
            case Node::Op::E:
            case Node::Op::D: {
                double v;
                if (it.kind == OutItem::Kind::real) v = static_cast<const double*>(it.ptr)[e];
                else if (it.kind == OutItem::Kind::real4) v = double(static_cast<const float*>(it.ptr)[e]);
                else {
                    fits = false;
                    break;
                }
                if (nd.op == Node::Op::F) edit_f(v, nd.w, nd.d, field);
                else edit_e(v, nd.w, nd.d, nd.e, k, nd.op == Node::Op::E ? 'E' : 'D', field);
                break;
            }
            case Node::Op::L:
                if (it.kind == OutItem::Kind::logical) {
                    std::memset(field, ' ', std::size_t(nd.w - 1));
                    field[nd.w - 1] = static_cast<const bool*>(it.ptr)[e] ? 'T' : 'F';
                } else {
                    fits = false;
                }
                break;
            case Node::Op::A:
                if (it.kind == OutItem::Kind::text) {
                    const char* t = static_cast<const char*>(it.ptr);
                    const std::size_t len = it.textlen;
                    if (nd.w == 0) {
                        line.put(t, len);
                    } else if (len >= std::size_t(nd.w)) {
                        line.put(t, std::size_t(nd.w));
                    } else {
                        right(t, len, nd.w, field);
                        line.put(field, std::size_t(nd.w));
                    }
                    ++e;
                    ++taken;
                    continue;
                }
                fits = false;
                break;
            default:
                break;
            }
            if (!fits) {
                why = "item " + std::to_string(taken + 1) + " is " + kind_name(it.kind) +
                      " and does not suit the edit descriptor " + describe(nd);
                return false;
            }
            line.put(field, std::size_t(nd.w));
            ++e;
            ++taken;
        }
        ++n;
    }
done:
    line.end();
    return true;
}

}  // namespace veskal::fmt
