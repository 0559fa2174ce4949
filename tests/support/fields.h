#pragma once
// Test support: number fields of the record formatter laid out with the C
// library, to compare report lines against rows worked out independently.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace veskal::test {

// An F field: w columns, d digits after the point.
inline std::string f_field(double v, int w, int d) {
    char b[64];
    std::snprintf(b, sizeof b, "%*.*f", w, d, v);
    return b;
}

// One digit before the point, d after, an exponent of e digits, right-justified
// in w columns (the 1P form of an E field).
inline std::string e_field(double v, int w, int d, int e = 2, char letter = 'E') {
    char b[64];
    std::snprintf(b, sizeof b, "%.*E", d, v);
    std::string s = b;
    const std::size_t p = s.find('E');
    const int x = std::atoi(s.c_str() + p + 1);
    char xb[16];
    std::snprintf(xb, sizeof xb, "%c%c%0*d", letter, x < 0 ? '-' : '+', e, std::abs(x));
    s = s.substr(0, p) + xb;
    return std::string(std::size_t(w) - s.size(), ' ') + s;
}

}  // namespace veskal::test
