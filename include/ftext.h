#pragma once
// Fixed-length text, blank padded: the form of every file name, title and
// label that the program's records hold. A text is always its whole length
// when written as one item; set() cuts a longer value and pads a shorter one.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace veskal {

template <std::size_t N>
struct FText {
    static constexpr std::size_t length = N;
    std::array<char, N> c = blanks();

    FText() = default;
    FText(std::string_view s) { set(s); }  // NOLINT: implicit by design, like an assignment of a literal
    FText& operator=(std::string_view s) { set(s); return *this; }

    void set(std::string_view s) {
        std::size_t n = std::min(s.size(), N);
        std::copy_n(s.data(), n, c.data());
        std::fill(c.begin() + std::ptrdiff_t(n), c.end(), ' ');
    }
    // The whole fixed-length text, trailing blanks included.
    std::string_view view() const { return {c.data(), N}; }
    // Up to the last non-blank character (the name a file is opened with).
    std::string_view trimmed() const {
        std::size_t n = N;
        while (n > 0 && c[n - 1] == ' ') --n;
        return {c.data(), n};
    }
    // Up to the first blank (how the run header prints a file name).
    std::string_view upto_blank() const {
        std::size_t n = 0;
        while (n < N && c[n] != ' ') ++n;
        return {c.data(), n};
    }
    std::string str() const { return std::string(view()); }
    bool blank() const { return trimmed().empty(); }
    char& operator[](std::size_t i) { return c[i]; }
    char operator[](std::size_t i) const { return c[i]; }
    friend bool operator==(const FText& a, const FText& b) { return a.c == b.c; }

private:
    static constexpr std::array<char, N> blanks() {
        std::array<char, N> b{};
        for (auto& ch : b) ch = ' ';
        return b;
    }
};

}  // namespace veskal
