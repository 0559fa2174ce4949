#include "atmosphere/cmptwgt.h"

#include <array>
#include <cmath>
#include <string_view>

#include "atmosphere/hydrostatic.h"
#include "numerics/span1.h"
#include "numerics/spline.h"
#include "parameter.h"

namespace veskal {

void cmptwgt101(Io& io, const Switches& switches, std::span<const double> plgs, std::span<const double> ts,
                std::span<const double> xlgs, int n, std::span<double> ws) {
    const Span1<const double> plg(plgs), t(ts), xlg(xlgs);
    const Span1<double> w(ws);
    // Held in single precision: the scale height of the table's altitude
    // column (km) and the trapezoid's half.
    constexpr double scale_height = double(-7.0f);
    constexpr double half = double(0.5f);

    // w(i) = (t(1) x(1) + sum of (t(k-1) + t(k))/2 (x(k) - x(k-1)), k = 2..i) / x(i)
    w(1) = t(1);
    double s = t(1) * std::exp(xlg(1));
    for (int i = 2; i <= n; ++i) {
        s = s + (t(i - 1) + t(i)) * half * (std::exp(xlg(i)) - std::exp(xlg(i - 1)));
        w(i) = s / std::exp(xlg(i));
    }

    if (switches.jprint(6) == 1) {
        // The heading in two halves of 28 characters
        constexpr std::string_view heading = "   p101lg        t_101      cumo3        twgt        do3";
        io.write(6, "(a28,a28)", heading.substr(0, 28), heading.substr(28));
        for (int i = 1; i <= n; ++i) {
            const double x = std::exp(xlg(i));
            const double dx = i == 1 ? x : x - std::exp(xlg(i - 1));
            io.write(6, "(6e12.4)", scale_height * plg(i), t(i), x, w(i), dx);
        }
    }
}

void cmptwgt11(Io& io, std::span<const double> pl, std::span<const double> tl, int nl, std::span<const double> plgs,
               std::span<double> ws, int /*n*/) {
    const Span1<const double> plg(plgs);
    const Span1<double> w(ws);
    // Level 41 (1e-3 atm) is the first level at or below the top layer level
    // of the standard profile (2^-10 atm).
    constexpr int top_spline_level = 41;
    constexpr double cooling_per_level = 1.5;  // K

    std::array<double, nmax> d2{};
    int code = 0;
    spline(io, pl, tl, nl, natural_end, natural_end, std::span<double>(d2.data(), std::size_t(nl)), code);
    for (int i = top_spline_level; i <= nlev101; ++i) {
        splint(io, pl, tl, std::span<const double>(d2.data(), std::size_t(nl)), nl, plg(i), w(i), code);
    }
    for (int i = 1; i <= top_spline_level - 1; ++i)
        w(i) = w(top_spline_level) - cooling_per_level * (top_spline_level - i);
}

}  // namespace veskal
