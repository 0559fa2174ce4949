#pragma once
// Format texts: read once into a flat list of edit descriptors, then used to
// lay out the lines of every write that names them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/io.h"

namespace veskal::fmt {

// One edit descriptor of a format text. Groups are an `open` node and its
// matching `close` node with the nodes of the group between them.
struct Node {
    enum class Op : std::uint8_t { literal, skip, tab, slash, scale, open, close, I, F, E, D, A, L };
    Op op = Op::literal;
    int rep = 1;              // repeat count of a group, a data descriptor or a slash
    int w = 0;                // field width; X: columns to move; T: column; A: 0 for the whole item
    int d = 0;                // decimals (F) or digits after the point (E, D)
    int e = 0;                // exponent digits of Ew.dEe; 0 when not given
    int k = 0;                // scale factor of kP
    std::uint32_t off = 0;    // literal: first character in the pool
    std::uint32_t len = 0;    // literal: number of characters
    int match = 0;            // open: index of its close; close: index of its open
};

struct Format {
    std::vector<Node> nodes;  // the list inside the outer parentheses
    std::string pool;         // characters of the literals
    int revert = 0;           // where control resumes when items outlast the text
    bool data_after_revert = false;  // an item can be taken from `revert` on
};

// Reads a format text. Returns false with the reason in `why` when the text
// is not a format text this layer knows.
bool parse(std::string_view text, Format& f, std::string& why);

// Lays out `items` by the format: appends the lines it makes, each ending in a
// line feed, to `out`. Returns false with the reason in `why` when an item
// does not suit its edit descriptor or items remain that no descriptor takes.
bool lay_out(const Format& f, std::span<const OutItem> items, std::string& out, std::string& why);

// The correctly rounded decimal digits of a finite a >= 0, an exact tie going
// to the even digit, as std::to_chars gives them (which they replace where
// the exact value allows a short integer computation):
// fixed_digits writes the fixed form with d decimals ("12.345", "0", no point
// when d is 0) and returns its length; scientific_digits writes the sig
// digits of a > 0 without point or exponent, and sets x to the decimal
// exponent of the first digit (a = d1.d2d3... 10^x).
std::size_t fixed_digits(double a, int d, char* out, std::size_t size);
void scientific_digits(double a, int sig, char* digits, std::size_t size, int& x);

}  // namespace veskal::fmt
