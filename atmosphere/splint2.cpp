#include "atmosphere/splint2.h"

#include <cmath>

#include "numerics/span1.h"
#include "numerics/spline.h"

namespace veskal {

namespace {

bool log_abscissa(int code) { return code % 2 == 1; }        // codes 1, 3, 5, 7
bool log_ordinate(int code) { return (code / 2) % 2 == 1; }  // codes 2, 3, 6, 7

[[noreturn]] void bad_xa(Io& io) {
    io.print(23, " bad xa input");
    stop(io, 1);
}

}  // namespace

void splint2(Io& io, std::span<const double> xas, std::span<const double> yas, std::span<const double> y2as, int n,
             double x, double& y, double& dydx, int code) {
    const Span1<const double> xa(xas), ya(yas), y2a(y2as);

    if (code < 0 || code > 7) {
        io.print(6, "splint2:  coordinate code", code, "not in 0..7. will stop now");
        stop(io, 1);
    }
    // Fewer than two points bracket nothing: the zero-width interval's stop.
    if (n < 2) bad_xa(io);

    // Bracket x by the bisection of splint. A probed knot hit exactly gives
    // its ordinate as it stands; its derivative comes from the interval that
    // starts there.
    int lo, hi;
    const int k = splint_bracket(xas, n, x, lo, hi);
    const bool hit = k != 0;
    if (hit) {
        lo = k;
        hi = k + 1;
    }

    const bool lnx = log_abscissa(code), lny = log_ordinate(code);
    const double h = lnx ? std::log(xa(hi)) - std::log(xa(lo)) : xa(hi) - xa(lo);
    if (h == 0.0) bad_xa(io);
    double a, b;
    if (hit) {
        a = 1.0;
        b = 0.0;
    } else if (lnx) {
        a = std::log(xa(hi) / x) / h;
        b = std::log(x / xa(lo)) / h;
    } else {
        a = (xa(hi) - x) / h;
        b = (x - xa(lo)) / h;
    }
    const double ylo = lny ? std::log(ya(lo)) : ya(lo);
    const double yhi = lny ? std::log(ya(hi)) : ya(hi);

    // Y = A*Y(lo) + B*Y(hi) + h^2*((A^3 - A)*d2(lo) + (B^3 - B)*d2(hi))/6
    // dY/dX = (Y(hi) - Y(lo))/h - (3A^2 - 1)/6*h*d2(lo) + (3B^2 - 1)/6*h*d2(hi)
    double yv;
    if (code >= 4) {
        yv = a * ylo + b * yhi;
        dydx = (yhi - ylo) / h;
    } else {
        yv = a * ylo + b * yhi + h * h * ((a * a * a - a) * y2a(lo) + (b * b * b - b) * y2a(hi)) / 6.0;
        dydx = (yhi - ylo) / h - (3.0 * a * a - 1.0) / 6.0 * h * y2a(lo) + (3.0 * b * b - 1.0) / 6.0 * h * y2a(hi);
    }
    if (hit)
        y = ya(lo);
    else
        y = lny ? std::exp(yv) : yv;
}

}  // namespace veskal
